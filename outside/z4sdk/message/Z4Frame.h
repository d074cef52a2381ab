#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The link's framing: a 12-byte header, then the payload.
//   0 'Z' '4' | 2 u8 kind | 3 u8 reserved 0 | 4 u32 handle | 8 u32 payload length
// all little-endian.
enum class Z4FrameKind : uint8_t {
    Challenge = 0x01, // server -> client: version, nonce
    Hello = 0x02,     // client -> server: login name, safe level, password proof
    Welcome = 0x03,   // server -> client: handshake acknowledged
    Refuse = 0x04,    // server -> client: reason code and text, then the link closes
    Request = 0x10,   // client -> server, with the kit's handle
    Answer = 0x11,    // server -> client, with the request's handle
    Push = 0x12,      // server -> client, unsolicited, handle 0
    Heartbeat = 0x20, // either way, empty
};

struct Z4Frame {
    Z4FrameKind kind = Z4FrameKind::Heartbeat;
    uint32_t handle = 0;
    std::string payload;
};

constexpr size_t kZ4FrameHeaderSize = 12;
constexpr uint32_t kZ4MaxPayload = 64u * 1024 * 1024;

// Appends one framed message to out.
void z4AppendFrame(std::string& out, Z4FrameKind kind, uint32_t handle, std::string_view payload);

// Gathers frames from a byte stream.
class Z4FrameReader {
public:
    void feed(const char* data, size_t size) { buffer_.append(data, size); }
    // The next whole frame, nothing when more bytes are needed. A malformed
    // header (magic, unknown kind, oversized length) marks the stream broken.
    std::optional<Z4Frame> next();
    // The same into `frame`, whose payload buffer is reused; false when there is none.
    bool next(Z4Frame& frame);
    bool broken() const { return broken_; }
    // Bytes received beyond the frames taken so far.
    size_t buffered() const { return buffer_.size() - consumed_; }

private:
    std::string buffer_;
    size_t consumed_ = 0;
    bool broken_ = false;
};
