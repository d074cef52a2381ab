#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// MD5 as published in RFC 1321.
using MD5Digest = std::array<std::uint8_t, 16>;

// The digest of a text's GBK bytes (the text itself is UTF-8).
MD5Digest MD5String(std::string_view text);
// The digest of raw bytes.
MD5Digest MD5Buffer(std::string_view bytes);
// 32 lower-case hexadecimal digits.
std::string MD5Print(const MD5Digest& digest);
