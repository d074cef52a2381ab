#pragma once

#include <cstdint>

// Result codes of UnCompress: those of the LZO1X decompression it wraps.
enum ZapwenResult : int {
    ZAPWEN_OK = 0,
    ZAPWEN_ERROR = -1,
    ZAPWEN_INPUT_OVERRUN = -4,
    ZAPWEN_OUTPUT_OVERRUN = -5,
    ZAPWEN_LOOKBEHIND_OVERRUN = -6,
    ZAPWEN_INPUT_NOT_CONSUMED = -8,
};

extern "C" {

// Decompresses one LZO1X block. `destLength` gives the room at `dest` and
// returns the bytes written; nothing is written past that room whatever the
// input holds. Returns ZAPWEN_OK when the whole block fitted.
__attribute__((visibility("default"))) int UnCompress(const unsigned char* source,
                                                      std::uint32_t sourceLength,
                                                      unsigned char* dest,
                                                      std::uint32_t* destLength);
}
