#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CodecKeys.h"

// The stored-secret cipher: a six-digit key followed by three decimal digits per
// byte of the GBK text. The server applies the same cipher to these texts.

// What DecryptText gives for a text that cannot be a cipher text.
inline constexpr std::string_view kDecryptFailureMarker = "-~+)((*&^%$+_((***&&?&&&&?&";

// UTF-8 text in, cipher text out; the key is drawn at random.
std::string EncryptText(std::string_view text);
// Cipher text in, UTF-8 text out (or the failure marker, or the empty text).
std::string DecryptText(std::string_view cipherText);

// The same on GBK bytes with a given key (100000..999998) and constants: the
// known-answer form the tests and the test peer use.
std::string EncryptBytes(std::string_view gbkBytes, std::uint32_t key, const CipherKeys& keys);
// Returns the failure marker or the empty text as DecryptText does, else the bytes.
std::string DecryptBytes(std::string_view cipherText, const CipherKeys& keys);

// Each byte as three decimal digits ("007", "255"), and back. A group that is
// not three digits gives false.
std::string TextToDecimalTriples(std::string_view bytes);
bool DecimalTriplesToText(std::string_view digits, std::string& bytes);
