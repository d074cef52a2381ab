#pragma once

#include <cstdint>

// Built-in constants of the text scrambler and the stored-secret cipher. The
// program, the plug-ins and the test peer must agree on them, so they are
// defined here once. They are encodings for compatibility, not protection.
// These are only defaults: a deployment overrides them through settings
// (CodecSettings), and the peer takes its own copy from its configuration.

struct ScramblerKeys {
    // Start value of the scrambler state; it is also the tag carried in the
    // first parameter of the program's own window messages.
    std::uint16_t key;
    std::uint16_t multiplier;
    std::uint16_t addend;
};

struct CipherKeys {
    // Added to the six-digit key to form the cipher's multiplier.
    std::uint32_t offset;
    std::uint16_t addend;
};

namespace CodecDefaults {
inline constexpr ScramblerKeys scrambler{0x4F2B, 0x9E37, 0x6B43};
inline constexpr CipherKeys cipher{0x01F3C5A7u, 0x2C8F};
inline constexpr std::uint16_t messageTag = scrambler.key;
} // namespace CodecDefaults
