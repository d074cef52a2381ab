#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Text fields of byte records: GBK, NUL-padded, cut to the field's width; a
// field filled to its width has no terminator.
template <std::size_t N> void setFixedText(char (&field)[N], std::string_view gbk) {
    std::memset(field, 0, N);
    std::memcpy(field, gbk.data(), std::min(N, gbk.size()));
}

template <std::size_t N> std::string fixedText(const char (&field)[N]) {
    const char* end = std::find(field, field + N, '\0');
    return std::string(field, end);
}
