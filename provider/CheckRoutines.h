#pragma once

#include <cstdint>

extern "C" {

// No check sum: the result is not written.
void NoCheck(const unsigned char* data, std::int32_t length, unsigned char* result);

// A 32-bit rotate-and-XOR sum over 16-bit words, written as 4 little-endian bytes.
void Xor32Check(const unsigned char* data, std::int32_t length, unsigned char* result);
}

namespace CheckRoutines {

constexpr std::int32_t Xor32ResultLength = 4;

} // namespace CheckRoutines
