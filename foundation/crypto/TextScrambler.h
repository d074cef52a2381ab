#pragma once

#include <string>
#include <string_view>

#include "CodecKeys.h"

// The letter-pair scrambler on raw bytes: every byte becomes two capital
// letters. TToolKit::EncodeText and DecodeText apply it to the GBK bytes of a
// text with the keys in force; the test peer calls it with its own keys.
class TextScrambler {
public:
    static std::string encode(std::string_view bytes, const ScramblerKeys& keys);
    // Pairs of letters back to bytes; an odd last letter is ignored and letters
    // outside 'A'..'Z' are not rejected (they decode to whatever byte they give).
    static std::string decode(std::string_view letters, const ScramblerKeys& keys);
};
