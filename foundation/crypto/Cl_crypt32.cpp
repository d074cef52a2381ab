/*
 * Turns text into a string of decimal digits and back with a XOR stream whose state depends on the
 * key and on the cipher bytes so far. EncryptText() converts to GBK, draws a key and passes both
 * to EncryptBytes(), which writes the key in front; DecryptBytes() reads it from there, so no key
 * is passed separately. Both directions share run() and need the same CipherKeys.
 */
#include "Cl_crypt32.h"

#include <optional>

#include "CodecSettings.h"
#include "GbkText.h"
#include "RandomSource.h"

namespace {

constexpr size_t keyDigits = 6;

std::optional<std::uint32_t> decimal(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    // There is no overflow check: the callers pass at most six digits, which fit easily.
    std::uint32_t value = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    return value;
}

// One pass of the cipher; `encrypting` says which side of the XOR feeds the state.
std::string run(std::string_view in, std::uint32_t key, const CipherKeys& keys, bool encrypting) {
    std::string out;
    out.reserve(in.size());
    // The state starts as the low 16 bits of the key, and its high byte masks the next character.
    // Key 100000 gives 34464, high byte 134, so 'A' (65) becomes 199 and the cipher text is
    // "100000199".
    auto state = static_cast<std::uint16_t>(key);
    const std::uint32_t multiplier = key + keys.offset;
    for (const char ch : in) {
        const auto byte = static_cast<std::uint8_t>(ch);
        const auto result = static_cast<std::uint8_t>(byte ^ static_cast<std::uint8_t>(state >> 8));
        // The state must follow the cipher byte in both directions; otherwise decryption would
        // drift from the second byte on.
        const std::uint8_t cipherByte = encrypting ? result : byte;
        state = static_cast<std::uint16_t>(keys.addend + multiplier * (state + cipherByte));
        out += static_cast<char>(result);
    }
    return out;
}

} // namespace

std::string TextToDecimalTriples(std::string_view bytes) {
    std::string digits;
    digits.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        digits += static_cast<char>('0' + b / 100);
        digits += static_cast<char>('0' + b / 10 % 10);
        digits += static_cast<char>('0' + b % 10);
    }
    return digits;
}

bool DecimalTriplesToText(std::string_view digits, std::string& bytes) {
    bytes.clear();
    if (digits.size() % 3 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 3) {
        const auto value = decimal(digits.substr(i, 3));
        if (!value)
            return false;
        bytes += static_cast<char>(static_cast<std::uint8_t>(*value));
    }
    return true;
}

std::string EncryptBytes(std::string_view gbkBytes, std::uint32_t key, const CipherKeys& keys) {
    // The key is written without padding, so it must have six digits for DecryptBytes() to split
    // the text correctly.
    return std::to_string(key) + TextToDecimalTriples(run(gbkBytes, key, keys, true));
}

std::string DecryptBytes(std::string_view cipherText, const CipherKeys& keys) {
    const std::string marker(kDecryptFailureMarker);
    if (cipherText.size() <= 5)
        return marker;
    const auto key = decimal(cipherText.substr(0, keyDigits));
    if (!key)
        return marker;
    const std::string_view rest = cipherText.substr(keyDigits);
    // A wrong length gives the empty text, while non-digits give the marker. Testing it here
    // matters, as DecimalTriplesToText() would reject both alike.
    if (rest.size() % 3 != 0)
        return {};
    std::string cipherBytes;
    if (!DecimalTriplesToText(rest, cipherBytes))
        return marker;
    return run(cipherBytes, *key, keys, false);
}

std::string EncryptText(std::string_view text) {
    auto key = static_cast<std::uint32_t>(RandomSource::below(999999));
    // Lifts short keys to six digits: 42 becomes 100042.
    if (key < 100000)
        key += 100000;
    return EncryptBytes(GbkText::fromUtf8(text), key, CodecSettings::cipher());
}

std::string DecryptText(std::string_view cipherText) {
    const std::string bytes = DecryptBytes(cipherText, CodecSettings::cipher());
    // The marker is passed on as it is, without the GBK conversion, so callers can compare it with
    // the constant.
    if (bytes == kDecryptFailureMarker)
        return bytes;
    return GbkText::toUtf8(bytes);
}
