#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Payloads of the handshake frames, little-endian, texts as u16 length + bytes:
//   Challenge: u8 version, 32-byte nonce
//   Hello:     u8 version, u16 heartbeat seconds, login name, safe level,
//              u8 proof length, proof
//   Refuse:    u32 reason, text
// The communication password never crosses the link: the proof is
// HMAC-SHA256(password, nonce + login name).
constexpr uint8_t kZ4HandshakeVersion = 1;
constexpr size_t kZ4NonceSize = 32;

// Refusal reasons.
enum Z4RefuseReason : uint32_t {
    Z4_REFUSE_LOGIN = 1,
    Z4_REFUSE_PASSWORD = 2,
    Z4_REFUSE_SAFE_LEVEL = 3,
};

struct Z4Challenge {
    uint8_t version = kZ4HandshakeVersion;
    std::string nonce;

    std::string encode() const;
    static std::optional<Z4Challenge> decode(std::string_view payload);
};

struct Z4Hello {
    uint8_t version = kZ4HandshakeVersion;
    uint16_t heartbeatSeconds = 30;
    std::string loginName;
    std::string safeLevel;
    std::string proof;

    std::string encode() const;
    static std::optional<Z4Hello> decode(std::string_view payload);
};

struct Z4Refusal {
    uint32_t reason = Z4_REFUSE_LOGIN;
    std::string text;

    std::string encode() const;
    static std::optional<Z4Refusal> decode(std::string_view payload);
};

std::string z4RandomNonce();
std::string z4PasswordProof(std::string_view password, std::string_view nonce, std::string_view loginName);
bool z4ProofMatches(std::string_view proof, std::string_view expected);
