/*
 * XORs each byte with a mask taken from a running 32-bit state and writes the result as two
 * base-26 letters. The state moves on with the scrambled byte, which both directions have at hand,
 * so decode repeats encode's states as long as the keys are the same.
 */
#include "TextScrambler.h"

#include <cstdint>

namespace {

std::uint32_t step(std::uint32_t state, std::uint8_t cipherByte, const ScramblerKeys& keys) {
    return (cipherByte + state) * keys.multiplier + keys.addend;
}

std::uint8_t mask(std::uint32_t state) {
    return static_cast<std::uint8_t>(state >> 8);
}

} // namespace

std::string TextScrambler::encode(std::string_view bytes, const ScramblerKeys& keys) {
    std::string letters;
    letters.reserve(bytes.size() * 2);
    std::uint32_t state = keys.key;
    for (const char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ch) ^ mask(state));
        state = step(state, c, keys);
        // A scrambled byte of 200 gives 200 / 26 = 7 and 200 % 26 = 18, so "HS"; decode gets back
        // 7 * 26 + 18 = 200.
        letters += static_cast<char>('A' + c / 26);
        letters += static_cast<char>('A' + c % 26);
    }
    return letters;
}

std::string TextScrambler::decode(std::string_view letters, const ScramblerKeys& keys) {
    std::string bytes;
    bytes.reserve(letters.size() / 2);
    std::uint32_t state = keys.key;
    for (size_t i = 0; i + 1 < letters.size(); i += 2) {
        const int value = (static_cast<unsigned char>(letters[i]) - 'A') * 26 +
                          (static_cast<unsigned char>(letters[i + 1]) - 'A');
        const auto c = static_cast<std::uint8_t>(value);
        bytes += static_cast<char>(c ^ mask(state));
        state = step(state, c, keys);
    }
    return bytes;
}
