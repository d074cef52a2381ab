#pragma once

#include <string>
#include <string_view>

// Stateless helpers every subsystem calls. Texts are UTF-8.
class TToolKit {
public:
    // The letter-pair scrambler over the GBK bytes of a text, with the keys in
    // force (CodecSettings): two capital letters per byte, and back.
    static std::string EncodeText(std::string_view text);
    static std::string DecodeText(std::string_view letters);
};
