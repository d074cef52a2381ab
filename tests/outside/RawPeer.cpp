/*
 * Gives a test direct control of one end of a loopback TCP connection, with no framing applied on
 * sending. An object from listen() has no connection until accept() succeeds, while one from
 * connectTo() can send at once if the connection was made. A descriptor of -1 means none, and
 * sending or receiving without a connection fails quietly instead of touching a socket.
 */
#include "RawPeer.h"

#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawPeer RawPeer::listen() {
    RawPeer p;
    p.listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(p.listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(p.listenFd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(p.listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    p.port_ = ntohs(addr.sin_port);
    return p;
}

RawPeer RawPeer::connectTo(uint16_t port) {
    RawPeer p;
    p.fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(p.fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(p.fd_);
        // With -1 here a refused connection shows up as send() returning false and receive()
        // returning nothing.
        p.fd_ = -1;
    }
    p.port_ = port;
    return p;
}

// The source is left with -1 in both descriptors, so its destructor does not close sockets the new
// object now owns.
RawPeer::RawPeer(RawPeer&& other) noexcept
    : listenFd_(std::exchange(other.listenFd_, -1)), fd_(std::exchange(other.fd_, -1)),
      port_(other.port_) {}

RawPeer::~RawPeer() {
    if (fd_ >= 0)
        ::close(fd_);
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

bool RawPeer::accept(int timeoutMs) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    fd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    return fd_ >= 0;
}

bool RawPeer::send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test program. A partial write counts as failure too.
    return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(bytes.size());
}

std::string RawPeer::receive(size_t size, int timeoutMs) {
    std::string out;
    while (fd_ >= 0 && out.size() < size) {
        pollfd p{fd_, POLLIN, 0};
        // The time-out starts anew for each wait, so a peer that trickles bytes can hold the call
        // longer than timeoutMs in total.
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, size - out.size()), 0);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

std::string RawPeer::receiveFrame(int timeoutMs) {
    std::string header = receive(12, timeoutMs);
    if (header.size() < 12)
        return header;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    // The length is little-endian at offset 8: bytes 05 01 00 00 give 5 + 256 = 261. The top byte
    // is widened first so that its shift cannot run into the sign bit of an int.
    const uint32_t length = h[8] | h[9] << 8 | h[10] << 16 | static_cast<uint32_t>(h[11]) << 24;
    return header + receive(length, timeoutMs);
}

// The header is 12 bytes: two magic characters, the kind, a zero, then handle and payload size,
// low byte first. Handle 1 with "ab" gives 01 00 00 00, 02 00 00 00 and the two letters, 14 bytes
// in all.
std::string rawFrame(uint8_t kind, uint32_t handle, const std::string& payload) {
    std::string out = {'Z', '4', static_cast<char>(kind), 0};
    for (uint32_t v : {handle, static_cast<uint32_t>(payload.size())})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out + payload;
}
