/*
 * Converts a value that holds one of several kinds to an integer, a float or a string. The number
 * conversions return nullopt for null, for bytes and for text that is no number, so a caller can
 * tell a missing number from 0. Texts lose blanks and a leading "+" before they are read.
 */
#include "BizValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text has to be a finite number: " +1.5 " gives 1.5, while "1.5x", "inf" and an
// empty text give nothing.
std::optional<double> parseFloat(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

// nearbyint follows the current rounding mode; in the default one, ties go to the even number, so
// 2.5 becomes 2 and 3.5 becomes 4. The range test must precede the cast, which is undefined for a
// double that doesn't fit.
std::optional<std::int64_t> roundToInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace

BizValue BizValue::null() {
    BizValue value;
    value.setNull();
    return value;
}

std::optional<std::int64_t> BizValue::toInteger() const {
    switch (kind()) {
    case Kind::Integer:
        return std::get<std::int64_t>(data_);
    case Kind::Float:
        return roundToInteger(std::get<double>(data_));
    case Kind::Text: {
        std::string_view text = trimBlanks(std::get<std::string>(data_));
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        // The integer reading comes first because a double is exact only up to 2^53:
        // "9007199254740993" would turn into 9007199254740992. Texts such as "2.5" or "1e3" fail
        // here and go through parseFloat and rounding.
        std::int64_t result = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), result);
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size())
            return result;
        if (const auto number = parseFloat(text))
            return roundToInteger(*number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> BizValue::toFloat() const {
    switch (kind()) {
    case Kind::Integer:
        // Beyond 2^53 this gives the nearest double, which may differ from the integer.
        return static_cast<double>(std::get<std::int64_t>(data_));
    case Kind::Float: {
        const double value = std::get<double>(data_);
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    case Kind::Text:
        return parseFloat(std::get<std::string>(data_));
    default:
        return std::nullopt;
    }
}

std::string BizValue::toString() const {
    char digits[64];
    switch (kind()) {
    case Kind::Integer: {
        const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(data_)).ptr;
        return std::string(digits, end);
    }
    case Kind::Float: {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, "0.1" for 0.1. That takes far fewer than 64 characters.
        const auto end = std::to_chars(digits, digits + sizeof digits, std::get<double>(data_)).ptr;
        return std::string(digits, end);
    }
    case Kind::Text:
        return std::get<std::string>(data_);
    case Kind::Bytes: {
        const BizBytes& bytes = std::get<BizBytes>(data_);
        return std::string(bytes.begin(), bytes.end());
    }
    default:
        return std::string();
    }
}

// A string already held is overwritten in place, which can reuse its memory when one value is set
// again and again; any other kind is replaced by a new string.
void BizValue::setText(std::string_view text) {
    if (std::string* held = std::get_if<std::string>(&data_))
        held->assign(text.data(), text.size());
    else
        data_.emplace<std::string>(text);
}
