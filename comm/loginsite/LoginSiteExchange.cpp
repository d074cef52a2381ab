/*
 * Runs one complete request to a login site on the calling thread, with limits on connecting,
 * sending and each receive. run() resolves the host, connects, sends the message and, if asked,
 * feeds every received chunk to a LoginSiteAnswerReader until that reports a final state. A
 * complete body is kept in body_, which the next run() clears, so it must be fetched before then.
 * The socket lives only as long as the call.
 */
#include "LoginSiteExchange.h"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoginSiteAnswerReader.h"
#include "LoginSiteProtocol.h"

namespace {

class SocketHandle {
public:
    SocketHandle() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~SocketHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A blocking connect cannot be given a limit here, so the socket is made non-blocking, polled, and
// set back on success. After a failure the flags stay changed, so the caller must drop the
// descriptor, as run() does.
bool connectWithin(int fd, const sockaddr_in& address, int timeoutMs) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return false;
        pollfd pfd{fd, POLLOUT, 0};
        // Zero means the time ran out and -1 an error; both count as not connected.
        if (::poll(&pfd, 1, timeoutMs) != 1)
            return false;
        // Writable only tells that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    ::fcntl(fd, F_SETFL, flags);
    return true;
}

void setTimeout(int fd, int option, int timeoutMs) {
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
    timeval value{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, option, &value, sizeof value);
}

} // namespace

LoginSiteExchange::LoginSiteExchange(int sendTimeoutMs, int receiveTimeoutMs)
    : sendTimeoutMs_(sendTimeoutMs), receiveTimeoutMs_(receiveTimeoutMs) {}

bool LoginSiteExchange::resolve(const std::string& host, std::uint32_t& networkOrderAddress) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The hints limit the result to IPv4, so the cast to sockaddr_in holds; the first address
    // found is taken.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
        networkOrderAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        ::freeaddrinfo(found);
        return true;
    }
    in_addr dotted{};
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        networkOrderAddress = dotted.s_addr;
        return true;
    }
    return false;
}

LoginSiteExchange::Status LoginSiteExchange::run(const std::string& host, std::uint16_t port,
                                                 std::string_view message, bool expectAnswer,
                                                 int sendFlags) {
    body_.clear();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    SocketHandle socket;
    // Connecting may take both time-outs together, 1000 + 3000 = 4000 ms by default; the name
    // lookup is outside that limit.
    if (socket.get() < 0 || !resolve(host, address.sin_addr.s_addr) ||
        !connectWithin(socket.get(), address, sendTimeoutMs_ + receiveTimeoutMs_))
        return Status::ConnectFailed;
    setTimeout(socket.get(), SO_SNDTIMEO, sendTimeoutMs_);
    setTimeout(socket.get(), SO_RCVTIMEO, receiveTimeoutMs_);
    const ssize_t sent =
        ::send(socket.get(), message.data(), message.size(), sendFlags | MSG_NOSIGNAL);
    if (sent != static_cast<ssize_t>(message.size()))
        return Status::SendFailed;
    if (!expectAnswer)
        return Status::Sent;

    LoginSiteAnswerReader reader;
    std::string chunk(LoginSiteProtocol::kBufferSize, '\0');
    for (;;) {
        // The time-out applies to each recv anew, so an answer arriving in pieces may take longer
        // in total.
        const ssize_t got = ::recv(socket.get(), chunk.data(), chunk.size(), 0);
        if (got <= 0)
            return Status::NoAnswer;
        switch (reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
        case LoginSiteAnswerReader::State::Waiting:
            continue;
        case LoginSiteAnswerReader::State::Complete:
            // body() is only a view and the reader ends with this call, so the bytes are copied.
            body_ = std::string(reader.body());
            return Status::Answered;
        case LoginSiteAnswerReader::State::WrongMagic:
            return Status::WrongMagic;
        case LoginSiteAnswerReader::State::TooLarge:
            return Status::TooLarge;
        }
    }
}
