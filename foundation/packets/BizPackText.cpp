/*
 * Converts values to the decimal and GBK texts that packets carry, and parses received decimals
 * back. FormatInteger and FormatFloat write into a buffer the caller supplies and return a length,
 * with no NUL added. GbkOf and GbkName return a view that may point into their argument or into
 * the scratch string, so it holds only while both stay unchanged. Formatting and parsing each try
 * a cheap path first and leave the standard library to settle what that path declines.
 */
#include "BizPackText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "BizPacket.h"
#include "GbkText.h"

namespace BizPackText {

std::size_t FormatInteger(const BizValue& value, char* out) {
    const std::int64_t number = value.toInteger().value_or(0);
    return static_cast<std::size_t>(std::to_chars(out, out + IntegerTextRoom, number).ptr - out);
}

namespace {

// "%.*f" without the general algorithm when the value scaled to whole units is far
// enough below 2^53, and far enough from a tie, that rounding the scaled double gives
// the same whole number as rounding the exact binary value. False otherwise.
bool formatFixedFast(double number, std::uint8_t scale, char* out, std::size_t& length) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Powers of ten up to 1e15 are exact doubles, so the scaling below rounds just once; a larger
    // scale goes to the general algorithm.
    if (scale >= std::size(Powers))
        return false;
    const double scaled = std::fabs(number) * Powers[scale];
    // Written as a negated comparison so that NaN, which fails every ordering test, is declined
    // here along with large and infinite values.
    if (!(scaled < 0x1p49))
        return false;
    // For 2.675 with scale 2 the product is 267.5, a tie that the stored value, slightly below
    // 2.675, does not have. The test below declines it, and std::to_chars then gives "2.67".
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The product is off by half an ulp at most: stay clear of .5 by more than that.
    if (std::fabs(fraction - 0.5) <= 2 * std::max(scaled, 1.0) * 0x1p-52)
        return false;
    const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    const auto count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
    char* p = out;
    // The sign bit is tested, not number < 0, so -0.001 with scale 2 gives "-0.00" as "%.2f" does.
    if (std::signbit(number))
        *p++ = '-';
    if (scale == 0) {
        std::memcpy(p, digits, count);
        p += count;
    } else if (count <= scale) {
        *p++ = '0';
        *p++ = '.';
        // Zeros fill the gap between the point and the digits: 0.05 with scale 2 has units 5, one
        // digit, so one zero goes in front and the text is "0.05".
        std::memset(p, '0', scale - count);
        p += scale - count;
        std::memcpy(p, digits, count);
        p += count;
    } else {
        // The last scale digits are the decimals: 1234.5 with scale 2 has units 123450, split into
        // "1234" and "50".
        std::memcpy(p, digits, count - scale);
        p += count - scale;
        *p++ = '.';
        std::memcpy(p, digits + count - scale, scale);
        p += scale;
    }
    length = static_cast<std::size_t>(p - out);
    return true;
}

} // namespace

std::size_t FormatFloat(const BizValue& value, std::uint8_t scale, char* out) {
    const double number = value.toFloat().value_or(0.0);
    std::size_t length = 0;
    if (formatFixedFast(number, scale, out, length))
        return length;
    const auto result =
        std::to_chars(out, out + FloatTextRoom, number, std::chars_format::fixed, scale);
    return static_cast<std::size_t>(result.ptr - out);
}

std::string_view GbkOf(const BizValue& value, std::string& scratch) {
    switch (value.kind()) {
    case BizValue::Kind::Text: {
        const std::string& text = *value.text();
        // ASCII bytes are the same in UTF-8 and GBK, so the value's own text is returned without a
        // copy.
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

std::string_view GbkName(std::string_view utf8, char separator, std::string& scratch) {
    if (HoldsSeparator(utf8, separator))
        throw EBizPacketError("Name \"" + std::string(utf8.substr(0, utf8.find('\0'))) +
                              "\" holds a separator byte.");
    if (IsAscii(utf8))
        return utf8;
    scratch = GbkText::fromUtf8(utf8);
    return scratch;
}

namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Strips one leading '+' that is not followed by a further sign.
bool stripPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+')
        return true;
    // std::from_chars takes no '+', so it is dropped here. Refusing a '-' after it keeps "+-5"
    // from being read as -5; a lone "+" leaves an empty text, which parseWhole refuses.
    text.remove_prefix(1);
    return text.empty() || text.front() != '-';
}

template <class Number> bool parseWhole(std::string_view text, Number& result) {
    if (!stripPlus(text) || text.empty())
        return false;
    Number number{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text, so "12abc" fails, as does a value out of range. The
    // result is written only on success, which lets callers try again with trimmed text.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    // std::from_chars reads "inf" and "nan" as floating-point numbers; a packet value must be
    // finite.
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(number))
            return false;
    result = number;
    return true;
}

// Plain decimals ("-3500.250") with at most 15 significant digits are exact as a
// whole number divided by a power of ten, which IEEE division rounds correctly: the
// same result as the general parser at a fraction of its cost.
bool parseSimpleDecimal(std::string_view text, double& result) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            // Leading zeros count too, which merely sends such a text to the general parser. The
            // limit also keeps decimals within the Powers table.
            if (++digits > 15)
                return false;
            decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    // "-3500.250" arrives here with mantissa 3500250 and decimals 3, giving 3500.25 before the
    // sign is put back.
    const double value = static_cast<double>(mantissa) / Powers[decimals];
    result = negative ? -value : value;
    return true;
}

} // namespace

bool ParseInteger(std::string_view text, std::int64_t& result) {
    // Plain "-123" up to 18 digits cannot overflow: the usual case, done in line.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (!digits.empty() && digits.size() <= 18) {
        std::int64_t number = 0;
        bool plain = true;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (plain) {
            result = negative ? -number : number;
            return true;
        }
    }
    // Texts of 19 digits or more, a '+' or surrounding blanks end up here. The untrimmed text goes
    // first, so blanks cost a second attempt only when present.
    return parseWhole(text, result) || parseWhole(trimBlanks(text), result);
}

bool ParseFloat(std::string_view text, double& result) {
    return parseSimpleDecimal(text, result) || parseWhole(text, result) ||
           parseWhole(trimBlanks(text), result);
}

} // namespace BizPackText
