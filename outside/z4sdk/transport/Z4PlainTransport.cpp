/*
 * Maps recv and send on a socket to the transport's Io results, retrying calls a signal
 * interrupted. got and put are set only with Done.
 */
#include "Z4PlainTransport.h"

#include <cerrno>

#include <sys/socket.h>

Z4Transport::Io Z4PlainTransport::read(char* buffer, size_t capacity, size_t& got) {
    for (;;) {
        const ssize_t n = ::recv(fd_.get(), buffer, capacity, 0);
        if (n > 0) {
            got = static_cast<size_t>(n);
            return Io::Done;
        }
        if (n == 0)
            return Io::Closed;
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WouldBlock : Io::Failed;
    }
}

Z4Transport::Io Z4PlainTransport::write(const char* data, size_t size, size_t& put) {
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // could end the process.
        const ssize_t n = ::send(fd_.get(), data, size, MSG_NOSIGNAL);
        if (n >= 0) {
            // May be less than size; the caller has to send the rest.
            put = static_cast<size_t>(n);
            return Io::Done;
        }
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WouldBlock : Io::Failed;
    }
}
