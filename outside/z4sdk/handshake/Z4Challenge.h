#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Z4HandshakeProof.h"

// Payload of the Challenge frame: u8 version, 32-byte nonce.
struct Z4Challenge {
    uint8_t version = kZ4HandshakeVersion;
    std::string nonce;

    std::string encode() const;
    static std::optional<Z4Challenge> decode(std::string_view payload);
};
