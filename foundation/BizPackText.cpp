/*
 * Converts values to the bytes of a packet and received number texts back to numbers. The
 * formatters write into a buffer of the caller and return the length, without a closing NUL, while
 * GbkOf returns a view to spare a copy where it can. Numbers go through to_chars and from_chars,
 * so the decimal point is "." in any locale.
 */
#include "BizPackText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "BizPacket.h"
#include "GbkText.h"

namespace BizPackText {

// Gathers the bits of all bytes, eight at a time, and tests each byte's top bit once at the end.
// The memcpy allows reading from an unaligned address.
bool IsAscii(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ull) == 0;
}

// A fraction is rounded by toInteger first. The longest result, "-2147483648", has 11 characters
// and fits into IntegerTextRoom.
std::size_t FormatInteger(const BizValue& value, char* out) {
    std::int32_t number = 0;
    if (const auto whole = value.toInteger();
        whole && *whole >= std::numeric_limits<std::int32_t>::min() &&
        *whole <= std::numeric_limits<std::int32_t>::max())
        number = static_cast<std::int32_t>(*whole);
    return static_cast<std::size_t>(std::to_chars(out, out + IntegerTextRoom, number).ptr - out);
}

// The worst case is a sign, 309 digits, the point and 255 decimals, 566 characters in all, so
// to_chars can't run out of room.
std::size_t FormatFloat(const BizValue& value, std::uint8_t scale, char* out) {
    const double number = value.toFloat().value_or(0.0);
    const auto result =
        std::to_chars(out, out + FloatTextRoom, number, std::chars_format::fixed, scale);
    return static_cast<std::size_t>(result.ptr - out);
}

// The view points into the value or into scratch, so it holds only until either of them changes or
// goes away. Bytes pass unconverted, and a null value gives an empty view.
std::string_view GbkOf(const BizValue& value, std::string& scratch) {
    switch (value.kind()) {
    case BizValue::Kind::Text: {
        const std::string& text = *value.text();
        if (IsAscii(text))
            return text;
        scratch = GbkText::fromUtf8(text);
        return scratch;
    }
    case BizValue::Kind::Bytes: {
        const BizBytes& bytes = *value.bytes();
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case BizValue::Kind::Integer:
    case BizValue::Kind::Float:
        scratch = value.toString();
        return scratch;
    default:
        return std::string_view();
    }
}

std::string GbkName(std::string_view utf8, char forbidden) {
    if (utf8.find('\0') != std::string_view::npos ||
        utf8.find(forbidden) != std::string_view::npos)
        throw EBizPacketError("Name \"" + std::string(utf8.substr(0, utf8.find('\0'))) +
                              "\" holds a separator byte.");
    return GbkText::fromUtf8(utf8);
}

namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The text is tried as it stands, and trimmed only if that fails. The result is written on success
// only, so the caller's number survives a bad or overflowing text.
bool ParseInteger(std::string_view text, std::int64_t& result) {
    const auto parse = [&result](std::string_view digits) {
        // from_chars takes no "+", so it is removed here; the test after it keeps "+-5" from
        // passing as -5.
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
            if (!digits.empty() && digits.front() == '-')
                return false;
        }
        std::int64_t number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            return false;
        result = number;
        return true;
    };
    return parse(text) || parse(trimBlanks(text));
}

bool ParseFloat(std::string_view text, double& result) {
    const auto parse = [&result](std::string_view digits) {
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
            if (!digits.empty() && digits.front() == '-')
                return false;
        }
        double number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole text has to be used up, so "1.5x" fails. from_chars also reads "inf" and
        // "nan", which the last test refuses.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            !std::isfinite(number))
            return false;
        result = number;
        return true;
    };
    return parse(text) || parse(trimBlanks(text));
}

} // namespace BizPackText
