/*
 * Writes and reads the refusal payload, a numeric reason and its text.
 */
#include "Z4Refusal.h"

#include "Z4ByteReader.h"
#include "Z4ByteWriter.h"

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
    // Bytes after the text reject the payload; an empty text gives the shortest one, 6 bytes.
    if (r.failed() || r.left() != 0)
        return std::nullopt;
    return f;
}
