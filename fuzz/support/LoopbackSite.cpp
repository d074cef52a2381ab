/*
 * Plays bytes to a client through a real TCP connection on the loopback interface. The constructor
 * opens the listener and learns its port, or aborts the process. A conversation then runs accept,
 * sendAll, finish, and the caller owns the accepted socket until finish closes it.
 */
#include "LoopbackSite.h"

#include <cstdlib>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackSite::LoopbackSite() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    port_ = ntohs(address.sin_port);
}

LoopbackSite::~LoopbackSite() {
    ::close(fd_);
}

int LoopbackSite::accept(int timeoutMs, const std::function<void()>& whileWaiting) const {
    constexpr int kStepMs = 5;
    for (int waited = 0; waited <= timeoutMs; waited += kStepMs) {
        pollfd waiting{fd_, POLLIN, 0};
        // With a callback, each 5 ms poll that finds no client is followed by a call; the
        // callback's own time does not count towards timeoutMs.
        if (::poll(&waiting, 1, whileWaiting ? kStepMs : timeoutMs) == 1)
            return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (!whileWaiting)
            break;
        whileWaiting();
    }
    return -1;
}

bool LoopbackSite::sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL a departed client would raise SIGPIPE, which by default ends the
        // process.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void LoopbackSite::finish(int socket) {
    ::shutdown(socket, SHUT_WR);
    char sink[4096];
    pollfd readable{socket, POLLIN, 0};
    // Closing with unread input can reset the connection and cost the client data it has not read
    // yet, so the input is drained first; five seconds of silence end the wait.
    while (::poll(&readable, 1, 5000) == 1 && ::recv(socket, sink, sizeof sink, 0) > 0) {
    }
    ::close(socket);
}

void LoopbackSite::play(std::string bytes) const {
    const int client = accept();
    if (client < 0)
        return;
    sendAll(client, bytes);
    finish(client);
}
