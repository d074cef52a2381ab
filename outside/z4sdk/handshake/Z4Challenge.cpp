/*
 * Writes and reads the challenge payload, a version byte followed by the nonce.
 */
#include "Z4Challenge.h"

#include "Z4ByteWriter.h"

std::string Z4Challenge::encode() const {
    std::string out;
    Z4ByteWriter w(out);
    w.u8(version);
    w.bytes(nonce.data(), nonce.size());
    return out;
}

std::optional<Z4Challenge> Z4Challenge::decode(std::string_view payload) {
    // Only 33 bytes pass, so reading payload[0] is within bounds.
    if (payload.size() != 1 + kZ4NonceSize)
        return std::nullopt;
    Z4Challenge c;
    c.version = static_cast<uint8_t>(payload[0]);
    c.nonce.assign(payload.substr(1));
    return c;
}
