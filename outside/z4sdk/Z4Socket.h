#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

using Z4Clock = std::chrono::steady_clock;
using Z4Deadline = Z4Clock::time_point;

// Milliseconds left until the deadline, at least 0.
int z4MillisecondsLeft(Z4Deadline deadline);

// Owns one file descriptor.
class Z4Fd {
public:
    Z4Fd() = default;
    explicit Z4Fd(int fd) : fd_(fd) {}
    Z4Fd(Z4Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Z4Fd& operator=(Z4Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Z4Fd(const Z4Fd&) = delete;
    Z4Fd& operator=(const Z4Fd&) = delete;
    ~Z4Fd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

// "host:port" or "[v6]:port"; false when the port is not 1..65535.
bool z4SplitHostPort(const std::string& text, std::string& host, uint16_t& port);

// A non-blocking TCP connection to host:port within the deadline; a kit error code.
int z4ConnectTcp(const std::string& host, uint16_t port, Z4Deadline deadline, Z4Fd& out);

// Waits for poll events on fd; false when the deadline passed first.
bool z4WaitFd(int fd, short events, Z4Deadline deadline);

// Blocking-with-deadline transfers on a non-blocking socket: 0 or a kit error code
// (timeoutCode when the deadline passes, Z4_ERR_NETWORK when the peer goes).
int z4SendAll(int fd, const void* data, size_t size, Z4Deadline deadline, int timeoutCode);
int z4RecvExact(int fd, void* data, size_t size, Z4Deadline deadline, int timeoutCode);

void z4SetNoDelay(int fd);
