#pragma once

#include <cstdint>
#include <string>

// One end of a loopback TCP connection driven byte by byte by a test: a
// listening socket that accepts one client, or a client of a given port.
class RawPeer {
public:
    static RawPeer listen();
    static RawPeer connectTo(uint16_t port);
    RawPeer(RawPeer&& other) noexcept;
    RawPeer& operator=(RawPeer&&) = delete;
    ~RawPeer();

    uint16_t port() const { return port_; }
    bool accept(int timeoutMs = 3000);
    bool send(const std::string& bytes);
    // Exactly size bytes, or what came before the time-out.
    std::string receive(size_t size, int timeoutMs = 3000);
    // A whole frame of the kit's framing (header and payload).
    std::string receiveFrame(int timeoutMs = 3000);

private:
    RawPeer() = default;
    int listenFd_ = -1;
    int fd_ = -1;
    uint16_t port_ = 0;
};

// The kit's frame bytes, written out here by hand so tests check the layout.
std::string rawFrame(uint8_t kind, uint32_t handle, const std::string& payload);
