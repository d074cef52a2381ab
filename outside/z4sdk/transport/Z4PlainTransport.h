/*
 * Carries bytes unchanged over a socket that it owns and closes.
 */
#pragma once

#include "Z4Transport.h"

class Z4PlainTransport final : public Z4Transport {
public:
    explicit Z4PlainTransport(Z4Fd fd) : fd_(std::move(fd)) {}

    int fd() const override { return fd_.get(); }
    Io read(char* buffer, size_t capacity, size_t& got) override;
    Io write(const char* data, size_t size, size_t& put) override;
    /* The kernel allows send and recv on one socket at the same time. */
    bool writesBesideReads() const override { return true; }

private:
    Z4Fd fd_;
};
