#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The communication password never crosses the link: the client proves it
// knows it with HMAC-SHA256(password, nonce + login name) over the server's
// fresh nonce.
constexpr uint8_t kZ4HandshakeVersion = 1;
constexpr size_t kZ4NonceSize = 32;

std::string z4RandomNonce();
std::string z4PasswordProof(std::string_view password, std::string_view nonce,
                            std::string_view loginName);
bool z4ProofMatches(std::string_view proof, std::string_view expected);
