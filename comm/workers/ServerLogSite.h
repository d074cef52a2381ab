#pragma once

#include <cstdint>
#include <string>

// The login site that event reports go to, and who reports.
struct ServerLogSite {
    std::string host;
    std::uint16_t port = 0;
};

struct ServerLogIdentity {
    std::string clientId;
    std::string fundAccount; // trimmed
    std::string version;
};
