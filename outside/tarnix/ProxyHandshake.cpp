/*
 * Speaks the client side of SOCKS4, SOCKS5 and HTTP CONNECT on a socket already connected to the
 * proxy. proxyHandshake picks the dialogue by request type; each dialogue builds its messages in a
 * string, sends them with sendAll and reads the answers through receiveExactly. A refusal, a
 * timeout or an unexpected answer ends in false, and the socket stays open for the caller to
 * close. Nothing is read beyond the proxy's last answer byte, so relaying can start right after
 * success.
 */
#include "ProxyHandshake.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include "TarnixProxy.h"

namespace {

bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error result; without it
        // SIGPIPE would by default end the whole process.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        // send may take only part of the bytes, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool waitReadable(int socket, int timeoutMs) {
    pollfd pfd{socket, POLLIN, 0};
    // A timeout gives 0 and an error -1, both false. A hang-up counts as readable, and the recv
    // that follows then reports the end.
    return ::poll(&pfd, 1, timeoutMs) == 1;
}

// Reads exactly `count` bytes; the proxy's answers have fixed sizes.
bool receiveExactly(int socket, std::size_t count, std::string& out, int timeoutMs) {
    out.clear();
    char chunk[256];
    while (out.size() < count) {
        if (!waitReadable(socket, timeoutMs))
            return false;
        // Asking for no more than is still missing leaves later bytes in the socket, where they
        // may already belong to the tunnelled stream. The timeout applies to each wait, not to the
        // whole answer.
        const std::size_t want = std::min(sizeof chunk, count - out.size());
        const ssize_t got = ::recv(socket, chunk, want, 0);
        if (got <= 0)
            return false;
        out.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// High byte first, as both SOCKS versions want it: 8080 is 0x1F90 and goes out as 1F 90.
void appendPort(std::string& out, int port) {
    out += static_cast<char>((port >> 8) & 0xFF);
    out += static_cast<char>(port & 0xFF);
}

bool dottedAddress(const std::string& host, in_addr& address) {
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// The request is version, command, port, address and the user name up to a NUL, with the host name
// and another NUL when the proxy is to resolve it. This version has no password field, so
// request.password is not sent. The second byte of the 8-byte answer must be 0x5A, the code for a
// granted request.
bool socks4(int socket, const ProxyRequest& request, int timeoutMs) {
    std::string out{"\x04\x01", 2};
    appendPort(out, request.targetPort);
    in_addr address{};
    const bool byName = !dottedAddress(request.targetHost, address);
    if (byName)
        out += std::string("\0\0\0\x01", 4); // asks the proxy to resolve the name sent below
    else
        out.append(reinterpret_cast<const char*>(&address.s_addr), 4);
    if (request.withCredentials)
        out += request.userName;
    out += '\0';
    if (byName) {
        out += request.targetHost;
        out += '\0';
    }
    std::string answer;
    return sendAll(socket, out) && receiveExactly(socket, 8, answer, timeoutMs) && answer[0] == 0 &&
           answer[1] == 0x5A;
}

bool socks5(int socket, const ProxyRequest& request, int timeoutMs) {
    const bool offerPassword = request.withCredentials;
    // The explicit lengths matter because the messages contain zero bytes, at which a plain C
    // string would end. With credentials two methods are offered, 0 (none) and 2 (user and
    // password); the proxy chooses one.
    std::string greeting =
        offerPassword ? std::string("\x05\x02\x00\x02", 4) : std::string("\x05\x01\x00", 3);
    std::string answer;
    if (!sendAll(socket, greeting) || !receiveExactly(socket, 2, answer, timeoutMs) ||
        answer[0] != 5)
        return false;
    if (answer[1] == 2 && offerPassword) {
        // Each length travels in a single byte, so longer values cannot be expressed.
        if (request.userName.size() > 255 || request.password.size() > 255)
            return false;
        std::string login{"\x01", 1};
        login += static_cast<char>(request.userName.size());
        login += request.userName;
        login += static_cast<char>(request.password.size());
        login += request.password;
        if (!sendAll(socket, login) || !receiveExactly(socket, 2, answer, timeoutMs) ||
            answer[1] != 0)
            return false;
    } else if (answer[1] != 0) {
        // Reached for 0xFF (no method accepted) and also for method 2 when it was not offered.
        return false;
    }

    std::string connect{"\x05\x01\x00", 3};
    in_addr address{};
    if (dottedAddress(request.targetHost, address)) {
        connect += '\x01';
        connect.append(reinterpret_cast<const char*>(&address.s_addr), 4);
    } else {
        if (request.targetHost.size() > 255)
            return false;
        connect += '\x03';
        connect += static_cast<char>(request.targetHost.size());
        connect += request.targetHost;
    }
    appendPort(connect, request.targetPort);
    if (!sendAll(socket, connect) || !receiveExactly(socket, 4, answer, timeoutMs) ||
        answer[1] != 0)
        return false;
    // The bound address that follows is of no use to the tunnel but must be read off.
    std::size_t rest = 0;
    switch (answer[3]) {
    case 1:
        rest = 4 + 2;
        break;
    case 4:
        rest = 16 + 2;
        break;
    case 3:
        if (!receiveExactly(socket, 1, answer, timeoutMs))
            return false;
        // The name's length byte plus two port bytes: 11 gives 13. The unsigned cast keeps lengths
        // above 127 from turning negative where char is signed.
        rest = static_cast<unsigned char>(answer[0]) + 2u;
        break;
    default:
        return false;
    }
    return receiveExactly(socket, rest, answer, timeoutMs);
}

std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) |
                                std::uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += alphabet[(n >> shift) & 63];
    }
    // One or two bytes are left over; missing bits count as zero and '=' fills the group up to
    // four characters. "ab" gives "YWI=", "a" gives "YQ==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const std::uint32_t n =
            (std::uint8_t(bytes[i]) << 16) | (two ? std::uint8_t(bytes[i + 1]) << 8 : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += two ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool httpConnect(int socket, const ProxyRequest& request, int timeoutMs) {
    const std::string target = request.targetHost + ":" + std::to_string(request.targetPort);
    std::string out = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (request.withCredentials)
        out += "Proxy-Authorization: Basic " + base64(request.userName + ":" + request.password) +
               "\r\n";
    out += "\r\n";
    if (!sendAll(socket, out))
        return false;
    // Read the answer head byte by byte so that no byte of the tunnelled stream is taken.
    std::string head;
    std::string one;
    while (head.size() < 8192 &&
           (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
        if (!receiveExactly(socket, 1, one, timeoutMs))
            return false;
        head += one;
    }
    // A head that never ends is no answer: what follows it would be taken for the tunnel.
    if (!head.ends_with("\r\n\r\n"))
        return false;
    const auto space = head.find(' ');
    // Only the status code decides: in "HTTP/1.1 200 OK" the space is at 8 and the three
    // characters from 9 are compared.
    return head.starts_with("HTTP/1.") && space != std::string::npos &&
           head.compare(space + 1, 3, "200") == 0;
}

} // namespace

bool proxyHandshake(int socket, const ProxyRequest& request, int timeoutMs) {
    // appendPort keeps just 16 bits, so 65536 would otherwise be sent as port 0.
    if (request.targetPort <= 0 || request.targetPort > 65535)
        return false;
    switch (request.type) {
    case TARNIX_SOCKS4:
        return socks4(socket, request, timeoutMs);
    case TARNIX_SOCKS5:
        return socks5(socket, request, timeoutMs);
    case TARNIX_HTTP:
        return httpConnect(socket, request, timeoutMs);
    default:
        return false;
    }
}
