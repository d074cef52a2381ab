#pragma once

#include <cstddef>
#include <string_view>

#include "Z4Frame.h"
#include "Z4Socket.h"

// The byte stream under a link: plain TCP or TLS, on a non-blocking socket.
class Z4Transport {
public:
    enum class Io { Done, WouldBlock, Closed, Failed };

    virtual ~Z4Transport() = default;
    virtual int fd() const = 0;
    virtual Io read(char* buffer, size_t capacity, size_t& got) = 0;
    virtual Io write(const char* data, size_t size, size_t& put) = 0;
    // The last read or write could not go on before the socket becomes writable.
    virtual bool wantsWrite() const { return false; }
    // Whether one thread may write while another reads (plain sockets; not TLS).
    virtual bool writesBesideReads() const { return false; }
};

// Deadline-bound transfers for the handshake: 0 or a kit error code.
int z4TransportWriteAll(Z4Transport& transport, std::string_view data, Z4Deadline deadline,
                        int timeoutCode);
int z4TransportReadFrame(Z4Transport& transport, Z4FrameReader& reader, Z4Deadline deadline,
                         int timeoutCode, Z4Frame& frame);
