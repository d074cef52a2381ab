/*
 * Frames payloads for sending and cuts a received byte stream back into frames. The reader keeps
 * fed bytes in one buffer with an offset for the part already taken; callers ask for frames until
 * none comes, then check broken() to tell a bad stream from an incomplete frame.
 */
#include "Z4Frame.h"

#include "Z4ByteReader.h"
#include "Z4ByteWriter.h"

namespace {

bool knownKind(uint8_t kind) {
    switch (static_cast<Z4FrameKind>(kind)) {
    case Z4FrameKind::Challenge:
    case Z4FrameKind::Hello:
    case Z4FrameKind::Welcome:
    case Z4FrameKind::Refuse:
    case Z4FrameKind::Request:
    case Z4FrameKind::Answer:
    case Z4FrameKind::Push:
    case Z4FrameKind::Heartbeat:
        return true;
    }
    return false;
}

} // namespace

void z4AppendFrame(std::string& out, Z4FrameKind kind, uint32_t handle, std::string_view payload) {
    Z4ByteWriter w(out);
    w.u8('Z');
    w.u8('4');
    w.u8(static_cast<uint8_t>(kind));
    w.u8(0);
    w.u32(handle);
    w.u32(static_cast<uint32_t>(payload.size()));
    w.bytes(payload.data(), payload.size());
}

std::optional<Z4Frame> Z4FrameReader::next() {
    Z4Frame frame;
    if (!next(frame))
        return std::nullopt;
    return frame;
}

bool Z4FrameReader::next(Z4Frame& frame) {
    if (broken_ || buffered() < kZ4FrameHeaderSize)
        return false;
    // The header is only peeked at: the offset moves once the payload is complete, so a partial
    // frame is parsed again on the next call.
    Z4ByteReader header(buffer_.data() + consumed_, kZ4FrameHeaderSize);
    const uint8_t m1 = header.u8();
    const uint8_t m2 = header.u8();
    const uint8_t kind = header.u8();
    const uint8_t reserved = header.u8();
    const uint32_t handle = header.u32();
    const uint32_t length = header.u32();
    // The length is judged before the payload is awaited, so an oversized frame is refused from
    // its header alone.
    if (m1 != 'Z' || m2 != '4' || !knownKind(kind) || reserved != 0 || length > kZ4MaxPayload) {
        broken_ = true;
        return false;
    }
    if (buffered() < kZ4FrameHeaderSize + length)
        return false;
    frame.kind = static_cast<Z4FrameKind>(kind);
    frame.handle = handle;
    frame.payload.assign(buffer_, consumed_ + kZ4FrameHeaderSize, length);
    consumed_ += kZ4FrameHeaderSize + length;
    // Compact once the taken part dominates, so the buffer does not grow without end.
    if (consumed_ == buffer_.size()) {
        buffer_.clear();
        consumed_ = 0;
    } else if (consumed_ > 64 * 1024 && consumed_ * 2 > buffer_.size()) {
        // With 100,000 of 150,000 bytes taken, the remaining 50,000 move to the front; with
        // 100,000 of 300,000 taken, the move waits.
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    return true;
}
