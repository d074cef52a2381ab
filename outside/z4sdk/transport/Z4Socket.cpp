/*
 * Connects TCP sockets and moves exact byte counts over non-blocking descriptors, waiting with
 * poll against an absolute deadline. Each transfer tries the system call first and polls only when
 * the kernel has no room or no data, then tries again. As the deadline is a point in time and not
 * a duration, retries after partial transfers or signals do not extend the wait.
 */
#include "Z4Socket.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Z4Errors.h"

int z4MillisecondsLeft(Z4Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Z4Clock::now()).count();
    if (left <= 0)
        return 0;
    // A far deadline, such as time_point::max(), would not fit the int that poll takes.
    return left > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left);
}

bool z4SplitHostPort(const std::string& text, std::string& host, uint16_t& port) {
    // The last colon splits, so "[::1]:80" gives host "::1" and port 80.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars takes no sign or leading space, and ptr must reach the end, so "a:80x" fails. On
    // failure host may already be changed, port is not.
    if (ec != std::errc() || ptr != end || value == 0 || value > 65535 || host.empty())
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

bool z4WaitFd(int fd, short events, Z4Deadline deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // Worked out anew each round, so an interrupted poll goes on with the time that remains.
        const int n = ::poll(&p, 1, z4MillisecondsLeft(deadline));
        // POLLERR and POLLHUP count too; the caller's next call on fd meets the error.
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return true; // let the following call report the failure
    }
}

void z4SetNoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int z4ConnectTcp(const std::string& host, uint16_t port, Z4Deadline deadline, Z4Fd& out) {
    addrinfo hints{};
    // The family stays unset in the zeroed hints: either address family will do.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return Z4_ERR_HOST_NOT_FOUND;
    int result = Z4_ERR_CONNECT_REFUSED;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Z4Fd fd(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (!fd.valid()) {
            result = Z4_ERR_NETWORK;
            continue;
        }
        int rc = ::connect(fd.get(), a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            if (!z4WaitFd(fd.get(), POLLOUT, deadline)) {
                result = Z4_ERR_CONNECT_TIMEOUT;
                // The addresses share one deadline, so the next one would have no time left.
                break;
            }
            // Writable only means that the connect has ended; SO_ERROR tells how, and errno takes
            // it for the mapping below.
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len);
            rc = err == 0 ? 0 : -1;
            errno = err;
        }
        if (rc == 0) {
            z4SetNoDelay(fd.get());
            out = std::move(fd);
            result = 0;
            break;
        }
        // Overwritten by each failed address, so the caller sees the last failure.
        result = (errno == ECONNREFUSED) ? Z4_ERR_CONNECT_REFUSED
                 : (errno == ETIMEDOUT)  ? Z4_ERR_CONNECT_TIMEOUT
                                         : Z4_ERR_NETWORK;
    }
    ::freeaddrinfo(found);
    return result;
}

int z4SendAll(int fd, const void* data, size_t size, Z4Deadline deadline, int timeoutCode) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!z4WaitFd(fd, POLLOUT, deadline))
                return timeoutCode;
            continue;
        }
        return Z4_ERR_NETWORK;
    }
    return 0;
}

int z4RecvExact(int fd, void* data, size_t size, Z4Deadline deadline, int timeoutCode) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!z4WaitFd(fd, POLLIN, deadline))
                return timeoutCode;
            continue;
        }
        // A recv of 0, the peer's orderly close, ends here too; data may then hold part of the
        // message.
        return Z4_ERR_NETWORK;
    }
    return 0;
}
