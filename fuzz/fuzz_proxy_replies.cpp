// What a proxy answers to the two clients that ask one for a tunnel: the proxy
// library's local tunnel of the login and the middleware kit's own proxy step.
// The reply is played from the far end of a socket pair that then stops
// writing, so every read gets bytes or the end and nothing waits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <unistd.h>

#include "ProxyHandshake.h"
#include "TarnixProxy.h"
#include "Z4ProxyTunnel.h"

namespace {

// The far end of a socket pair holding the proxy's whole reply.
class PlayedReply {
public:
    explicit PlayedReply(std::string_view reply) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
            std::abort();
        // The socket's buffer takes far more than the longest input kept.
        while (!reply.empty()) {
            const ssize_t sent = ::send(fds_[1], reply.data(), reply.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                std::abort();
            reply.remove_prefix(static_cast<std::size_t>(sent));
        }
        ::shutdown(fds_[1], SHUT_WR);
    }
    ~PlayedReply() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int client() const { return fds_[0]; }
    // What the client left unread.
    std::string rest() const {
        std::string out;
        char chunk[512];
        ssize_t got;
        while ((got = ::recv(fds_[0], chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
            out.append(chunk, static_cast<std::size_t>(got));
        return out;
    }

private:
    int fds_[2] = {-1, -1};
};

// An HTTP proxy's head ends at the first empty line; what follows is the
// tunnel's and must still be there.
void checkTunnelUntouched(std::string_view reply, const PlayedReply& played) {
    const std::size_t end = reply.find("\r\n\r\n");
    if (end == std::string_view::npos || played.rest() != reply.substr(end + 4))
        std::abort();
}

const char* targetHost(unsigned choice) {
    switch (choice % 3) {
    case 0:
        return "192.0.2.7";
    case 1:
        return "trade.example";
    default:
        return "2001:db8::7";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 20000)
        return 0;
    const unsigned flags = data[0];
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int kind = static_cast<int>(flags % 3); // 0 SOCKS4, 1 SOCKS5, 2 HTTP
    const bool credentials = (flags & 4) != 0;
    const std::string host = targetHost(flags >> 3);

    {
        const PlayedReply played(reply);
        ProxyRequest request;
        request.type = kind == 0 ? TARNIX_SOCKS4 : kind == 1 ? TARNIX_SOCKS5 : TARNIX_HTTP;
        request.targetHost = host;
        request.targetPort = 8001;
        request.withCredentials = credentials;
        request.userName = "proxyuser";
        request.password = "proxypass";
        if (proxyHandshake(played.client(), request, 1000) && kind == 2)
            checkTunnelUntouched(reply, played);
    }
    {
        const PlayedReply played(reply);
        Z4LinkSettings settings;
        settings.proxyType = kind == 0   ? Z4ProxyType::Socks4
                             : kind == 1 ? Z4ProxyType::Socks5
                                         : Z4ProxyType::Http;
        if (credentials) {
            settings.proxyUser = "proxyuser";
            settings.proxyPassword = "proxypass";
        }
        // SOCKS4 resolves a name itself; the fuzzer stays off the resolver.
        const Z4ServerAddress server{kind == 0 ? std::string("192.0.2.7") : host, 8001};
        const Z4Deadline deadline = Z4Clock::now() + std::chrono::seconds(1);
        if (z4ProxyTunnel(played.client(), settings, server, deadline) == 0 && kind == 2)
            checkTunnelUntouched(reply, played);
    }
    return 0;
}
