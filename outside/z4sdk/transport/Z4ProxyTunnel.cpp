/*
 * Asks a proxy, over an already connected socket, to open a tunnel to the server, in the dialect
 * the settings choose. z4ProxyTunnel picks socks4, socks5 or httpConnect; each builds its request
 * as a byte string, sends it and reads the reply through the send and receive helpers under one
 * shared deadline. Replies are read to their exact end, since the next byte on the socket already
 * belongs to the tunnel. Strings holding the password are wiped after use. The descriptor stays
 * the caller's and is not closed on failure.
 */
#include "Z4ProxyTunnel.h"

#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "Z4Errors.h"

namespace {

// Talks to the proxy; a vanished proxy counts as a refusal.
int send(int fd, const std::string& bytes, Z4Deadline deadline) {
    const int rc = z4SendAll(fd, bytes.data(), bytes.size(), deadline, Z4_ERR_CONNECT_TIMEOUT);
    return rc == Z4_ERR_NETWORK ? Z4_ERR_PROXY_REFUSED : rc;
}

int receive(int fd, void* data, size_t size, Z4Deadline deadline) {
    const int rc = z4RecvExact(fd, data, size, deadline, Z4_ERR_CONNECT_TIMEOUT);
    return rc == Z4_ERR_NETWORK ? Z4_ERR_PROXY_REFUSED : rc;
}

// High byte first, as SOCKS requires: port 8080 is 0x1F90 and goes out as 0x1F, 0x90.
void appendPort(std::string& out, uint16_t port) {
    out.push_back(static_cast<char>(port >> 8));
    out.push_back(static_cast<char>(port & 0xFF));
}

void proxyWipe(std::string& s) {
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
}

int socks4(int fd, const Z4LinkSettings& s, const Z4ServerAddress& to, Z4Deadline deadline) {
    in_addr address{};
    if (inet_pton(AF_INET, to.host.c_str(), &address) != 1) {
        // SOCKS4 carries an IPv4 address only: the name is resolved here.
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(to.host.c_str(), nullptr, &hints, &found) != 0 || !found)
            return Z4_ERR_HOST_NOT_FOUND;
        address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    // The braces make a string of two bytes: version 4, command 1 (connect). Parentheses would
    // instead mean four copies of byte 1.
    std::string request{4, 1};
    appendPort(request, to.port);
    // inet_pton and getaddrinfo both give the address in network order, so its bytes are copied as
    // they lie.
    request.append(reinterpret_cast<const char*>(&address), 4);
    request.append(s.proxyUser);
    // The user field ends with a zero byte even when empty. SOCKS4 has no password field, so
    // proxyPassword plays no part here.
    request.push_back('\0');
    int rc = send(fd, request, deadline);
    if (rc != 0)
        return rc;
    unsigned char reply[8];
    rc = receive(fd, reply, sizeof reply, deadline);
    if (rc != 0)
        return rc;
    // The reply's version byte is 0 in SOCKS4, not 4.
    if (reply[0] != 0)
        return Z4_ERR_PROXY_PROTOCOL;
    // 90 grants the request. 92 and 93 concern the proxy's check of the user id, so they count as
    // authentication errors; 91, the general rejection, falls to the default.
    switch (reply[1]) {
    case 90:
        return 0;
    case 92:
    case 93:
        return Z4_ERR_PROXY_AUTH;
    default:
        return Z4_ERR_PROXY_REFUSED;
    }
}

int socks5(int fd, const Z4LinkSettings& s, const Z4ServerAddress& to, Z4Deadline deadline) {
    const bool withCredentials = !s.proxyUser.empty();
    // Version, number of methods, then the methods: 0 is no authentication, 2 is user name and
    // password. With a user configured both are offered and the proxy chooses.
    std::string greeting = withCredentials ? std::string{5, 2, 0, 2} : std::string{5, 1, 0};
    int rc = send(fd, greeting, deadline);
    if (rc != 0)
        return rc;
    unsigned char choice[2];
    rc = receive(fd, choice, sizeof choice, deadline);
    if (rc != 0)
        return rc;
    if (choice[0] != 5)
        return Z4_ERR_PROXY_PROTOCOL;
    // 0xFF means that the proxy accepts none of the offered methods.
    if (choice[1] == 0xFF)
        return Z4_ERR_PROXY_AUTH;
    if (choice[1] == 2) {
        // Each length travels in one byte, so anything over 255 could not be sent correctly. A
        // proxy that picks method 2 without being offered it is turned down too.
        if (!withCredentials || s.proxyUser.size() > 255 || s.proxyPassword.size() > 255)
            return Z4_ERR_PROXY_AUTH;
        std::string auth{1};
        auth.push_back(static_cast<char>(s.proxyUser.size()));
        auth.append(s.proxyUser);
        auth.push_back(static_cast<char>(s.proxyPassword.size()));
        auth.append(s.proxyPassword);
        rc = send(fd, auth, deadline);
        // Wiped before the result is looked at, so a failed send leaves no copy in auth either.
        proxyWipe(auth);
        if (rc != 0)
            return rc;
        unsigned char status[2];
        rc = receive(fd, status, sizeof status, deadline);
        if (rc != 0)
            return rc;
        if (status[1] != 0)
            return Z4_ERR_PROXY_AUTH;
    } else if (choice[1] != 0) {
        return Z4_ERR_PROXY_PROTOCOL;
    }

    // Version 5, command 1 (connect) and a reserved zero; the address type and address follow.
    std::string request{5, 1, 0};
    unsigned char address[16];
    // Types 1 and 4 carry raw IPv4 and IPv6 addresses. Any other host goes as type 3, a length
    // byte and the name, and the proxy resolves it, unlike in socks4.
    if (inet_pton(AF_INET, to.host.c_str(), address) == 1) {
        request.push_back(1);
        request.append(reinterpret_cast<const char*>(address), 4);
    } else if (inet_pton(AF_INET6, to.host.c_str(), address) == 1) {
        request.push_back(4);
        request.append(reinterpret_cast<const char*>(address), 16);
    } else {
        if (to.host.size() > 255)
            return Z4_ERR_HOST_NOT_FOUND;
        request.push_back(3);
        request.push_back(static_cast<char>(to.host.size()));
        request.append(to.host);
    }
    appendPort(request, to.port);
    rc = send(fd, request, deadline);
    if (rc != 0)
        return rc;
    unsigned char head[4];
    rc = receive(fd, head, sizeof head, deadline);
    if (rc != 0)
        return rc;
    if (head[0] != 5)
        return Z4_ERR_PROXY_PROTOCOL;
    if (head[1] != 0)
        return Z4_ERR_PROXY_REFUSED;
    // The reply ends with the address the proxy bound, which is not used but has to be read off,
    // or its bytes would be taken for the first data of the tunnel. Its size depends on the type:
    // 6 bytes for IPv4, 18 for IPv6, and for a name of 9 characters 9 + 2 = 11 after the length
    // byte.
    size_t rest = 0;
    if (head[3] == 1) {
        rest = 4 + 2;
    } else if (head[3] == 4) {
        rest = 16 + 2;
    } else if (head[3] == 3) {
        unsigned char length = 0;
        rc = receive(fd, &length, 1, deadline);
        if (rc != 0)
            return rc;
        rest = length + 2u;
    } else {
        return Z4_ERR_PROXY_PROTOCOL;
    }
    std::vector<unsigned char> bound(rest);
    return receive(fd, bound.data(), rest, deadline);
}

std::string base64(const std::string& text) {
    // Every started group of 3 bytes becomes 4 characters, plus one for the terminator
    // EVP_EncodeBlock writes. For 5 bytes that is 4 * 2 + 1 = 9; the call returns 8 and the resize
    // drops the terminator.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

int httpConnect(int fd, const Z4LinkSettings& s, const Z4ServerAddress& to, Z4Deadline deadline) {
    // Only an IPv6 literal contains a colon, and it needs brackets to set it apart from the port:
    // "::1" with port 443 becomes "[::1]:443".
    const bool v6 = to.host.find(':') != std::string::npos;
    const std::string target = (v6 ? "[" + to.host + "]" : to.host) + ":" + std::to_string(to.port);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!s.proxyUser.empty()) {
        std::string credentials = s.proxyUser + ":" + s.proxyPassword;
        std::string encoded = base64(credentials);
        request += "Proxy-Authorization: Basic " + encoded + "\r\n";
        proxyWipe(credentials);
        proxyWipe(encoded);
    }
    request += "\r\n";
    int rc = send(fd, request, deadline);
    // The request holds the encoded credentials as well, so it is wiped whether or not the send
    // worked.
    proxyWipe(request);
    if (rc != 0)
        return rc;
    // Byte by byte, so nothing after the proxy's header is taken from the tunnel.
    std::string header;
    // Stops at the blank line that ends the header, or at 8192 bytes so that an endless one cannot
    // grow the string further.
    while (header.size() < 8192 &&
           (header.size() < 4 || header.compare(header.size() - 4, 4, "\r\n\r\n") != 0)) {
        char c = 0;
        rc = receive(fd, &c, 1, deadline);
        if (rc != 0)
            return rc;
        header.push_back(c);
    }
    // A head that never ends is no answer: what follows it would be taken for the tunnel.
    if (header.compare(0, 7, "HTTP/1.") != 0 || header.size() < 12 ||
        header.compare(header.size() - 4, 4, "\r\n\r\n") != 0)
        return Z4_ERR_PROXY_PROTOCOL;
    // In "HTTP/1.1 200 OK" the version takes 8 characters and a space, so the code starts at index
    // 9. The length check above guarantees its three characters.
    const std::string status = header.substr(9, 3);
    if (status == "200")
        return 0;
    // Some proxies answer a refused CONNECT with 401 instead of 407.
    if (status == "407" || status == "401")
        return Z4_ERR_PROXY_AUTH;
    return Z4_ERR_PROXY_REFUSED;
}

} // namespace

int z4ProxyTunnel(int fd, const Z4LinkSettings& settings, const Z4ServerAddress& server,
                  Z4Deadline deadline) {
    switch (settings.proxyType) {
    case Z4ProxyType::Socks4:
        return socks4(fd, settings, server, deadline);
    case Z4ProxyType::Socks5:
        return socks5(fd, settings, server, deadline);
    case Z4ProxyType::Http:
        return httpConnect(fd, settings, server, deadline);
    // Without a proxy nothing is sent, and the socket already leads to the server.
    case Z4ProxyType::None:
        break;
    }
    return 0;
}
