/*
 * Carries local TCP connections through a proxy to one fixed target. StartTunnel checks its
 * arguments, tests the proxy, opens a loopback listener and starts acceptLoop on its own thread.
 * That thread starts one carry thread per accepted client, and each of these opens its own proxy
 * connection, runs the handshake and copies bytes both ways. StopTunnel writes to the wake pipe,
 * joins the threads and only then closes the descriptors they use.
 */
#include "TarnixTunnel.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kProxyTimeoutMs = 5000;

bool resolveIpv4(const char* host, in_addr& address) {
    // A dotted address is taken as it is, without asking the resolver; for a name the first IPv4
    // result is used.
    if (::inet_pton(AF_INET, host, &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

bool tarnixSendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // release() empties the source first, so exactly one object owns the descriptor and closes it.
    if (this != &other)
        reset(other.release());
    return *this;
}

void UniqueFd::reset(int fd) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

// The threads work on this object's members, so they have to be joined before those are destroyed.
TarnixTunnel::~TarnixTunnel() {
    StopTunnel();
}

// Works only for objects made with new, as createTunnel does; the pointer is dead afterwards.
void TarnixTunnel::Release() {
    delete this;
}

int TarnixTunnel::StartTunnel(const char* proxyHost, int proxyPort, const char* targetHost,
                              int targetPort, const char* userName, const char* password,
                              int proxyType) {
    // Ends an earlier run first: its threads read request_ and proxyAddress_ without a lock, so
    // both may change only once those threads are joined.
    StopTunnel();
    if (!proxyHost || !targetHost || proxyPort <= 0 || proxyPort > 65535 || targetPort <= 0 ||
        targetPort > 65535 || proxyType < TARNIX_SOCKS4 || proxyType > TARNIX_HTTP ||
        (userName == nullptr) != (password == nullptr))
        return TARNIX_BAD_ARGUMENT;

    proxyAddress_ = {};
    proxyAddress_.sin_family = AF_INET;
    proxyAddress_.sin_port = htons(static_cast<std::uint16_t>(proxyPort));
    if (!resolveIpv4(proxyHost, proxyAddress_.sin_addr))
        return TARNIX_PROXY_NOT_FOUND;
    request_ = {};
    request_.type = proxyType;
    request_.targetHost = targetHost;
    request_.targetPort = targetPort;
    request_.withCredentials = userName != nullptr;
    request_.userName = userName ? userName : "";
    request_.password = password ? password : "";

    // An unreachable proxy is reported now, not at the first connection.
    if (!connectProxy(kProxyTimeoutMs))
        return TARNIX_PROXY_UNREACHABLE;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return TARNIX_NO_LOCAL_PORT;
    wakeRead_.reset(pipeEnds[0]);
    wakeWrite_.reset(pipeEnds[1]);

    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = 0; // the system picks a free port
    // getsockname overwrites `local` with the port the system chose, which is the value returned
    // below.
    socklen_t localSize = sizeof local;
    if (!listener ||
        ::bind(listener.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(listener.get(), 8) != 0 ||
        ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) {
        wakeRead_.reset();
        wakeWrite_.reset();
        return TARNIX_NO_LOCAL_PORT;
    }
    // Must be in place before the thread starts, since acceptLoop polls listener_ straight away.
    listener_ = std::move(listener);
    acceptThread_ = std::thread(&TarnixTunnel::acceptLoop, this);
    return ntohs(local.sin_port);
}

void TarnixTunnel::StopTunnel() {
    // No accept thread means nothing is running, which makes repeated calls harmless.
    if (!acceptThread_.joinable())
        return;
    const char wake = 1;
    // No thread reads this byte, so the pipe stays readable and wakes every poll that watches it,
    // not just the first.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &wake, 1);
    // The accept thread goes first: once it has ended no session can be added, and the list
    // swapped out below is complete.
    acceptThread_.join();
    std::vector<std::thread> sessions;
    {
        std::lock_guard guard(sessionsLock_);
        sessions.swap(sessions_);
    }
    for (auto& session : sessions)
        session.join();
    listener_.reset();
    wakeRead_.reset();
    wakeWrite_.reset();
}

UniqueFd TarnixTunnel::connectProxy(int timeoutMs) const {
    // Non-blocking for the connect only, so that poll can limit the wait to timeoutMs and a stop
    // can cut it short.
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket)
        return {};
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&proxyAddress_),
                  sizeof proxyAddress_) != 0) {
        if (errno != EINPROGRESS)
            return {};
        std::array<pollfd, 2> fds{{{socket.get(), POLLOUT, 0}, {wakeRead_.get(), POLLIN, 0}}};
        if (::poll(fds.data(), wakeRead_ ? 2 : 1, timeoutMs) <= 0 || !(fds[0].revents & POLLOUT))
            return {};
        // A failed connect makes the socket writable too; SO_ERROR tells the two apart.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
    }
    // Back to blocking mode, which the send loops rely on: they take a would-block result for a
    // failure.
    const int flags = ::fcntl(socket.get(), F_GETFL);
    ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK);
    return socket;
}

void TarnixTunnel::acceptLoop() {
    for (;;) {
        std::array<pollfd, 2> fds{{{listener_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client)
            continue;
        std::lock_guard guard(sessionsLock_);
        sessions_.emplace_back(&TarnixTunnel::carry, this, std::move(client));
    }
}

void TarnixTunnel::carry(UniqueFd client) {
    UniqueFd proxy = connectProxy(kProxyTimeoutMs);
    if (!proxy || !proxyHandshake(proxy.get(), request_, kProxyTimeoutMs))
        return;

    // Bytes flow both ways until both sides have finished sending; an end on one
    // side is passed on as an end of sending to the other.
    std::array<int, 2> ends{client.get(), proxy.get()};
    std::array<bool, 2> open{true, true};
    std::array<char, 16384> buffer;
    while (open[0] || open[1]) {
        // poll skips negative descriptors, so a side that has finished sending is no longer
        // watched, while the other direction goes on.
        std::array<pollfd, 3> fds{{{open[0] ? ends[0] : -1, POLLIN, 0},
                                   {open[1] ? ends[1] : -1, POLLIN, 0},
                                   {wakeRead_.get(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[2].revents)
            return;
        for (int from = 0; from < 2; ++from) {
            if (!open[from] || !fds[from].revents)
                continue;
            const int to = 1 - from;
            const ssize_t got = ::recv(ends[from], buffer.data(), buffer.size(), 0);
            // Leaving on an error closes both sockets, as both are owned by this call.
            if (got < 0)
                return;
            if (got == 0) {
                open[from] = false;
                ::shutdown(ends[to], SHUT_WR);
                continue;
            }
            if (!tarnixSendAll(ends[to], buffer.data(), static_cast<std::size_t>(got)))
                return;
        }
    }
}
