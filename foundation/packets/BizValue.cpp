/*
 * Converts a stored integer, float, text or byte value to the form asked for, and erases it on
 * request. The numeric conversions return nothing when there is no finite number to give, which
 * includes null and raw bytes, while toString gives an empty string for null.
 */
#include "BizValue.h"

#include <charconv>
#include <cmath>

#include <string.h>

#include "BizPackText.h"

namespace {

std::optional<std::int64_t> roundToInteger(double value) {
    // NaN would pass both range comparisons below, and casting it is undefined.
    if (!std::isfinite(value))
        return std::nullopt;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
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
        const std::string& text = std::get<std::string>(data_);
        std::int64_t whole = 0;
        // Tried first because a double is exact only up to 2^53: 9007199254740993 would come back
        // as 9007199254740992.
        if (BizPackText::ParseInteger(text, whole))
            return whole;
        double number = 0;
        if (BizPackText::ParseFloat(text, number))
            return roundToInteger(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> BizValue::toFloat() const {
    switch (kind()) {
    case Kind::Integer:
        return static_cast<double>(std::get<std::int64_t>(data_));
    case Kind::Float: {
        const double value = std::get<double>(data_);
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    case Kind::Text: {
        double number = 0;
        if (BizPackText::ParseFloat(std::get<std::string>(data_), number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::string BizValue::toString() const {
    // Ample room: a 64-bit integer takes at most 20 characters, a shortest-form double 24.
    char digits[64];
    switch (kind()) {
    case Kind::Integer: {
        const auto end =
            std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(data_)).ptr;
        return std::string(digits, end);
    }
    case Kind::Float: {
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

void BizValue::wipe() {
    if (std::string* text = std::get_if<std::string>(&data_)) {
        // Covers the capacity, not just the size, since a shorter text assigned later leaves old
        // bytes behind its end. explicit_bzero is not optimised away.
        explicit_bzero(text->data(), text->capacity());
        text->clear();
        text->shrink_to_fit();
    } else if (BizBytes* bytes = std::get_if<BizBytes>(&data_)) {
        explicit_bzero(bytes->data(), bytes->capacity());
        bytes->clear();
        bytes->shrink_to_fit();
    }
}

void BizValue::setText(std::string_view text) {
    // Reuses the string's storage, sparing an allocation when row after row is loaded.
    if (std::string* held = std::get_if<std::string>(&data_))
        held->assign(text.data(), text.size());
    else
        data_.emplace<std::string>(text);
}
