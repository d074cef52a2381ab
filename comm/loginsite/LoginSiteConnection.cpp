/*
 * Connects to a login site and sends one message while blocking, then leaves reading to the Qt
 * event loop. A successful open() leaves a descriptor in fd_ and a notifier on it; each activation
 * becomes a socketEvent, whose receiver can fetch the bytes with receiveOnce(). The notifier
 * depends on the descriptor, so close() takes both down together, and open() calls it first so
 * that at most one connection exists.
 */
#include "LoginSiteConnection.h"

#include <cerrno>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "LoginSiteExchange.h"
#include "LoginSiteProtocol.h"

LoginSiteConnection::LoginSiteConnection(QObject* parent) : QObject(parent) {}

LoginSiteConnection::~LoginSiteConnection() {
    close();
}

int LoginSiteConnection::createSocket() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

LoginSiteConnection::OpenResult LoginSiteConnection::open(const QString& host, quint16 port,
                                                          std::string_view message) {
    close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const bool resolved =
        LoginSiteExchange::resolve(host.trimmed().toStdString(), address.sin_addr.s_addr);
    // The socket is made before the lookup result is examined, so NoSocket is reported even when
    // the host is unknown too.
    const int fd = createSocket();
    if (fd < 0)
        return OpenResult::NoSocket;
    if (!resolved ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return OpenResult::ConnectFailed;
    }
    // From here close() owns the descriptor; the failures above had to close their local one
    // themselves.
    fd_ = fd;
    // One send of the whole message; a short send counts as no connection.
    if (::send(fd_, message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size())) {
        close();
        return OpenResult::ConnectFailed;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this,
            [this] { emit socketEvent(kReadEvent); });
    return OpenResult::Sent;
}

void LoginSiteConnection::close() {
    // The notifier goes first, as it must not watch a number that is closed or already reused.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

LoginSiteConnection::ReadResult LoginSiteConnection::receiveOnce(std::string& out) {
    out.clear();
    if (fd_ < 0)
        return ReadResult::Nothing;
    out.resize(LoginSiteProtocol::kBufferSize);
    // The socket itself is blocking; MSG_DONTWAIT keeps a wake-up without data from stalling the
    // event loop.
    const ssize_t got = ::recv(fd_, out.data(), out.size(), MSG_DONTWAIT);
    if (got > 0) {
        out.resize(static_cast<std::size_t>(got));
        return ReadResult::Data;
    }
    out.clear();
    if (got == 0) {
        // The end is reported once; the socket is no longer watched.
        notifier_.reset();
        return ReadResult::Closed;
    }
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? ReadResult::Nothing
                                                                     : ReadResult::Error;
}
