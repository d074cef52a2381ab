/*
 * Plays a fixed negotiation with a client on its own thread. Each step reads as many bytes as it
 * expects, records them and sends its reply only on an exact match; after the last step the link
 * is passed on to the relay port. The thread and the test share the stop flag, which is atomic,
 * and the recorded bytes, which are guarded by a lock. Once a client has been served the thread
 * ends, while the port stays open until destruction.
 */
#include "ScriptedProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// On a time-out, an error or an early end, out keeps the bytes that did arrive, which lets run()
// record them and tell a silent client from a wrong one. A size of 0 succeeds without reading.
bool readExact(int fd, std::string& out, size_t size) {
    out.clear();
    while (out.size() < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 3000) <= 0)
            return false;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, size - out.size()), 0);
        if (n <= 0)
            return false;
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

ScriptedProxy::ScriptedProxy(std::vector<Step> steps, uint16_t relayPort)
    : steps_(std::move(steps)), relayPort_(relayPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run() uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
}

ScriptedProxy::~ScriptedProxy() {
    // Set before the shutdown, so that a thread woken by it sees the flag and leaves. The socket
    // is closed only after the join, since the thread may still be polling it.
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    thread_.join();
    ::close(listenFd_);
}

std::string ScriptedProxy::received() {
    std::lock_guard lock(receivedLock_);
    return received_;
}

void ScriptedProxy::run() {
    for (;;) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 100 ms limit makes the thread look at the stop flag regularly even if no client
        // comes.
        while (!stopping_ && ::poll(&p, 1, 100) == 0) {
        }
        if (stopping_)
            return;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        bool matched = true;
        bool probe = false;
        for (const Step& step : steps_) {
            std::string got;
            const bool complete = readExact(client, got, step.expect.size());
            // A client that checks the proxy is there connects and goes without a word:
            // the script is played to the next one.
            probe = !complete && got.empty() && &step == &steps_.front();
            {
                std::lock_guard lock(receivedLock_);
                received_ += got;
            }
            // The bytes of the failing step are already recorded, so a test can see what came
            // instead; the client gets no reply to them and is disconnected.
            if (!complete || got != step.expect) {
                matched = false;
                break;
            }
            ::send(client, step.reply.data(), step.reply.size(), MSG_NOSIGNAL);
        }
        if (matched && relayPort_ != 0)
            relay(client);
        ::close(client);
        if (!probe)
            return;
    }
}

void ScriptedProxy::relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(relayPort_);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(server);
        return;
    }
    char buffer[16384];
    while (!stopping_) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, 100) <= 0)
            continue;
        bool done = false;
        for (int i = 0; i < 2 && !done; ++i) {
            // Hang-ups and errors go on to recv as well, which then reports the end; skipping them
            // would make poll return at once, over and over.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // Whatever one socket delivers goes to the other, index 1 - i. The end of either side,
            // or a short write, ends the relay in both directions.
            if (n <= 0 || ::send(fds[1 - i].fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
                done = true;
        }
        if (done)
            break;
    }
    ::close(server);
}
