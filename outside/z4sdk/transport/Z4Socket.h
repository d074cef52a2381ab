#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Z4Fd.h"

using Z4Clock = std::chrono::steady_clock;
using Z4Deadline = Z4Clock::time_point;

// Milliseconds left until the deadline, at least 0.
int z4MillisecondsLeft(Z4Deadline deadline);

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
