/*
 * Writes and reads the hello payload, whose fields must keep the same order in both methods.
 */
#include "Z4Hello.h"

#include "Z4ByteReader.h"
#include "Z4ByteWriter.h"

std::string Z4Hello::encode() const {
    std::string out;
    Z4ByteWriter w(out);
    w.u8(version);
    w.u16(heartbeatSeconds);
    w.text16(loginName);
    w.text16(safeLevel);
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
    // The proof must fill the rest exactly: with proofSize 32, both 31 and 33 remaining bytes are
    // rejected. This comes before take, so the length is already known to fit.
    if (r.failed() || proofSize != r.left())
        return std::nullopt;
    h.proof.assign(reinterpret_cast<const char*>(r.take(proofSize)), proofSize);
    return h;
}
