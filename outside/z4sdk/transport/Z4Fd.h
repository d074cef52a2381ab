/*
 * Move-only holder that closes its descriptor on destruction; an empty or moved-from holder keeps
 * -1.
 */
#pragma once

#include <utility>

// Owns one file descriptor.
class Z4Fd {
public:
    Z4Fd() = default;
    explicit Z4Fd(int fd) : fd_(fd) {}
    Z4Fd(Z4Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Z4Fd& operator=(Z4Fd&& other) noexcept {
        // Without this test a self-move would close the descriptor and end up empty.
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
