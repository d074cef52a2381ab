/*
 * Turns the three handshake payloads into bytes and back, and makes and checks the proof that a
 * client knows the password. The challenge carries a nonce, the hello returns an HMAC over that
 * nonce and the login name, and a refusal carries a reason and a text. Each decode accepts a
 * payload only when its fields use up every byte.
 */
#include "Z4Handshake.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "Z4Bytes.h"

std::string Z4Challenge::encode() const {
    std::string out;
    Z4ByteWriter w(out);
    w.u8(version);
    w.bytes(nonce.data(), nonce.size());
    return out;
}

std::optional<Z4Challenge> Z4Challenge::decode(std::string_view payload) {
    // Exactly 33 bytes pass, so payload[0] exists and the nonce is full length.
    if (payload.size() != 1 + kZ4NonceSize)
        return std::nullopt;
    Z4Challenge c;
    // The version is handed on as received; comparing it is left to the caller.
    c.version = static_cast<uint8_t>(payload[0]);
    c.nonce.assign(payload.substr(1));
    return c;
}

std::string Z4Hello::encode() const {
    std::string out;
    Z4ByteWriter w(out);
    w.u8(version);
    w.u16(heartbeatSeconds);
    w.text16(loginName);
    w.text16(safeLevel);
    // One byte holds the length; an HMAC-SHA256 proof needs 32.
    w.u8(static_cast<uint8_t>(proof.size()));
    w.bytes(proof.data(), proof.size());
    return out;
}

std::optional<Z4Hello> Z4Hello::decode(std::string_view payload) {
    Z4ByteReader r(payload.data(), payload.size());
    Z4Hello h;
    h.version = r.u8();
    h.heartbeatSeconds = r.u16();
    h.loginName = r.text16();
    h.safeLevel = r.text16();
    const uint8_t proofSize = r.u8();
    // Login "ab", level "1" and a 32-byte proof make 1+2+4+3+1+32 = 43 bytes; a 44th would leave
    // 33 against proofSize 32 and be rejected.
    if (r.failed() || proofSize != r.left())
        return std::nullopt;
    h.proof.assign(reinterpret_cast<const char*>(r.take(proofSize)), proofSize);
    return h;
}

std::string Z4Refusal::encode() const {
    std::string out;
    Z4ByteWriter w(out);
    w.u32(reason);
    w.text16(text);
    return out;
}

std::optional<Z4Refusal> Z4Refusal::decode(std::string_view payload) {
    Z4ByteReader r(payload.data(), payload.size());
    Z4Refusal f;
    f.reason = r.u32();
    f.text = r.text16();
    if (r.failed() || r.left() != 0)
        return std::nullopt;
    return f;
}

std::string z4RandomNonce() {
    std::string nonce(kZ4NonceSize, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size()));
    return nonce;
}

std::string z4PasswordProof(std::string_view password, std::string_view nonce, std::string_view loginName) {
    std::string message;
    message.reserve(nonce.size() + loginName.size());
    message.append(nonce);
    message.append(loginName);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), password.data(), static_cast<int>(password.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    std::string proof(reinterpret_cast<const char*>(digest), size);
    OPENSSL_cleanse(digest, sizeof digest);
    return proof;
}

bool z4ProofMatches(std::string_view proof, std::string_view expected) {
    // Sizes are compared first because CRYPTO_memcmp reads the same count from both sides; its
    // time does not depend on where they differ.
    return proof.size() == expected.size() && !proof.empty() &&
           CRYPTO_memcmp(proof.data(), expected.data(), proof.size()) == 0;
}
