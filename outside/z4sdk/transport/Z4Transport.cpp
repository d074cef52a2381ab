/*
 * Turns a transport's non-blocking steps into calls that finish or give up at a deadline: one
 * sends a whole buffer, the other feeds the frame reader until it yields a frame. Both poll before
 * they retry a stalled step.
 */
#include "Z4Transport.h"

#include <poll.h>

#include "Z4Errors.h"

int z4TransportWriteAll(Z4Transport& transport, std::string_view data, Z4Deadline deadline,
                        int timeoutCode) {
    while (!data.empty()) {
        size_t put = 0;
        switch (transport.write(data.data(), data.size(), put)) {
        case Z4Transport::Io::Done:
            data.remove_prefix(put);
            break;
        case Z4Transport::Io::WouldBlock:
            // A stalled write that does not ask for writability may be a TLS write waiting for the
            // peer's data, so either event wakes it.
            if (!z4WaitFd(transport.fd(), transport.wantsWrite() ? POLLOUT : POLLOUT | POLLIN,
                          deadline))
                return timeoutCode;
            break;
        case Z4Transport::Io::Closed:
        case Z4Transport::Io::Failed:
            return Z4_ERR_NETWORK;
        }
    }
    return 0;
}

int z4TransportReadFrame(Z4Transport& transport, Z4FrameReader& reader, Z4Deadline deadline,
                         int timeoutCode, Z4Frame& frame) {
    char buffer[4096];
    for (;;) {
        // Asked before reading: an earlier read may have fed several frames, and the socket might
        // bring nothing more.
        if (auto next = reader.next()) {
            frame = std::move(*next);
            return 0;
        }
        if (reader.broken())
            return Z4_ERR_PROTOCOL;
        size_t got = 0;
        switch (transport.read(buffer, sizeof buffer, got)) {
        case Z4Transport::Io::Done:
            reader.feed(buffer, got);
            break;
        case Z4Transport::Io::WouldBlock:
            if (!z4WaitFd(transport.fd(), transport.wantsWrite() ? POLLOUT : POLLIN, deadline))
                return timeoutCode;
            break;
        case Z4Transport::Io::Closed:
        case Z4Transport::Io::Failed:
            return Z4_ERR_NETWORK;
        }
    }
}
