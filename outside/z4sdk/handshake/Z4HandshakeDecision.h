#pragma once

#include <cstdint>
#include <string>

// Refusal reasons.
enum Z4RefuseReason : uint32_t {
    Z4_REFUSE_LOGIN = 1,
    Z4_REFUSE_PASSWORD = 2,
    Z4_REFUSE_SAFE_LEVEL = 3,
};

// The server's answer to a handshake; a refusal carries a Z4RefuseReason.
struct Z4HandshakeDecision {
    bool accept = true;
    uint32_t reason = 0; // Z4RefuseReason when refused
    std::string text;

    static Z4HandshakeDecision accepted() { return {}; }
    static Z4HandshakeDecision refused(uint32_t reason, std::string text) {
        return {false, reason, std::move(text)};
    }
};
