#pragma once

#include <cstdint>

// The interface an outside communication component binds by name. x86-64 has a
// single calling convention, so the exports and routines use the default one.

#define CRYPSEL_EXPORT __attribute__((visibility("default")))

extern "C" {

// Encrypts or decrypts (the same routine serves both) `length` bytes of
// `source` into `destination`; `*destinationLength` holds the capacity on
// entry and the length of the output on return.
using CipherRoutine = void (*)(const unsigned char* source, std::int32_t length,
                               const unsigned char* key, unsigned char* destination,
                               std::int32_t* destinationLength);

// Writes the check sum of `length` bytes of `data` into `result`, which holds
// the result length that QueryHash reports.
using CheckRoutine = void (*)(const unsigned char* data, std::int32_t length,
                              unsigned char* result);

// Names are NUL-terminated GBK texts; `name` must hold at least 7 bytes.
// Both return 1 for a known index and 0, writing nothing, for any other.
CRYPSEL_EXPORT std::int32_t QueryCipher(std::int32_t index, char* name, std::int32_t* flag,
                                        std::int32_t* keyLengthA, std::int32_t* keyLengthB,
                                        CipherRoutine* encrypt, CipherRoutine* decrypt);
CRYPSEL_EXPORT std::int32_t QueryHash(std::int32_t index, char* name, std::int32_t* resultLength,
                                      CheckRoutine* routine);

using QueryCipherFunction = decltype(&QueryCipher);
using QueryHashFunction = decltype(&QueryHash);
}
