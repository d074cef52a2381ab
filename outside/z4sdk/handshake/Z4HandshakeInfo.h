#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#define Z4SERVER_API __attribute__((visibility("default")))

using Z4LinkId = uint64_t;

// What a client said in its handshake.
struct Z4SERVER_API Z4HandshakeInfo {
    Z4LinkId link = 0;
    std::string loginName;
    std::string safeLevel;
    int heartbeatSeconds = 0;
    bool tls = false;
    // Subject of the client certificate on a TLS link, empty without one.
    std::string clientCertSubject;
    std::string nonce;
    std::string proof;

    // Whether the client proved to know this communication password; the
    // password itself never crosses the link.
    bool passwordMatches(std::string_view expected) const;
    bool hasPasswordProof() const { return !proof.empty(); }
};
