#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Text fields of fixed-width records: GBK bytes, NUL-padded, no NUL when full.
class FixedText {
public:
    // The text up to the first NUL or the width, as UTF-8, untouched.
    static std::string read(const char* field, std::size_t width);
    // The same, trimmed of leading and trailing blanks and control characters.
    static std::string readTrimmed(const char* field, std::size_t width);
    // Clears the field and copies the GBK form of `utf8`, bounded by the width.
    // A GBK character is never split: one that would not fit is left out.
    static void write(char* field, std::size_t width, std::string_view utf8);

    template <std::size_t N> static std::string read(const char (&field)[N]) {
        return read(field, N);
    }
    template <std::size_t N> static std::string readTrimmed(const char (&field)[N]) {
        return readTrimmed(field, N);
    }
    template <std::size_t N> static void write(char (&field)[N], std::string_view utf8) {
        write(field, N, utf8);
    }

    // Trims blanks and control characters (bytes up to 0x20) at both ends.
    static std::string trim(std::string_view text);
};

// Raw GBK forms of the same, for callers that already hold GBK bytes.
template <std::size_t N> void setFixedText(char (&field)[N], std::string_view gbk) {
    std::memset(field, 0, N);
    std::memcpy(field, gbk.data(), std::min(N, gbk.size()));
}

template <std::size_t N> std::string fixedText(const char (&field)[N]) {
    const char* end = std::find(field, field + N, '\0');
    return std::string(field, end);
}
