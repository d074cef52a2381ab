#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A listening socket on 127.0.0.1 that plays a fuzz input to the client that
// connects, so the program's own socket code reads it as it would a server.
class LoopbackSite {
public:
    LoopbackSite();
    ~LoopbackSite();
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    std::uint16_t port() const { return port_; }
    // The next client's socket, or -1 when none connects within the time;
    // `whileWaiting` runs between short waits (a UI thread serves its queue).
    int accept(int timeoutMs = 5000, const std::function<void()>& whileWaiting = {}) const;

    // Writes all bytes; false when the client went.
    static bool sendAll(int socket, std::string_view bytes);
    // Stops writing, reads what the client says until it closes, and closes.
    static void finish(int socket);
    // One whole conversation: accept, send, finish.
    void play(std::string bytes) const;

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};
