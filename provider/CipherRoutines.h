#pragma once

#include <cstdint>

extern "C" {

// A plain copy; the key is not read.
void NoCipher(const unsigned char* source, std::int32_t length, const unsigned char* key,
              unsigned char* destination, std::int32_t* destinationLength);

// 64-bit blocks under a 16-byte key, its own inverse.
void SdesCipher(const unsigned char* source, std::int32_t length, const unsigned char* key,
                unsigned char* destination, std::int32_t* destinationLength);
}

namespace CipherRoutines {

constexpr std::int32_t SdesKeyLength = 16;
constexpr int SdesBlockLength = 8;
// The tail of n bytes is XORed with this plus n.
constexpr unsigned char SdesTailConstant = 0x5A;

} // namespace CipherRoutines
