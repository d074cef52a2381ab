#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using BizBytes = std::vector<std::uint8_t>;

// The value of a packet field: empty (never set), null (cleared), a whole number,
// a floating-point number, a UTF-8 text or raw bytes. Texts are UTF-8 here; the
// packers and readers convert to and from GBK on the wire.
class BizValue {
public:
    enum class Kind : std::uint8_t { Empty, Null, Integer, Float, Text, Bytes };

    BizValue() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) BizValue(T value)
        : data_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T> BizValue(T value) : data_(static_cast<double>(value)) {}
    BizValue(char c) : data_(std::string(1, c)) {}
    BizValue(const char* text) : data_(std::string(text ? text : "")) {}
    BizValue(std::string_view text) : data_(std::string(text)) {}
    BizValue(std::string text) : data_(std::move(text)) {}
    BizValue(BizBytes bytes) : data_(std::move(bytes)) {}
    // A bool would silently become 0/1 or a pointer test; say what is meant instead.
    BizValue(bool) = delete;

    static BizValue null();

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }

    // Numbers convert as they are (a float to an integer rounds half to even); a
    // text converts when it holds a decimal number, blanks around it allowed.
    // Anything else gives nothing.
    std::optional<std::int64_t> toInteger() const;
    std::optional<double> toFloat() const;
    // Empty and null give "", numbers their C-locale text (shortest form for a
    // float), bytes their own bytes.
    std::string toString() const;

    const std::string* text() const { return std::get_if<std::string>(&data_); }
    const BizBytes* bytes() const { return std::get_if<BizBytes>(&data_); }

    // Replace by a text, reusing the storage of a text already held.
    void setText(std::string_view text);
    void setInteger(std::int64_t number) { data_ = number; }
    void setFloat(double number) { data_ = number; }
    void clear() { data_.emplace<std::monostate>(); }
    // Overwrites the bytes of a text or raw value, spare room included, and empties it:
    // what a request carried (a password) is not left behind in freed memory.
    void wipe();
    void setNull() { data_.emplace<NullTag>(); }

    bool operator==(const BizValue&) const = default;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, std::int64_t, double, std::string, BizBytes> data_;
};
