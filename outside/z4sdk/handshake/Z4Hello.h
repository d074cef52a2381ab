#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Z4HandshakeProof.h"

// Payload of the Hello frame, texts as u16 length + bytes: u8 version,
// u16 heartbeat seconds, login name, safe level, u8 proof length, proof.
struct Z4Hello {
    uint8_t version = kZ4HandshakeVersion;
    uint16_t heartbeatSeconds = 30;
    std::string loginName;
    std::string safeLevel;
    std::string proof;

    std::string encode() const;
    static std::optional<Z4Hello> decode(std::string_view payload);
};
