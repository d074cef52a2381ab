#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Z4HandshakeDecision.h"

// Payload of the Refuse frame: u32 reason, u16 length + text.
struct Z4Refusal {
    uint32_t reason = Z4_REFUSE_LOGIN;
    std::string text;

    std::string encode() const;
    static std::optional<Z4Refusal> decode(std::string_view payload);
};
