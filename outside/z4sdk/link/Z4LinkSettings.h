#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Z4Config;

enum class Z4ProxyType { None, Socks4, Socks5, Http };

struct Z4ServerAddress {
    std::string host;
    uint16_t port = 0;
};

// What a connection takes from its configuration when it is created. Secrets
// are wiped from memory when the settings go.
struct Z4LinkSettings {
    // In the order a connect tries them; empty when "servers" names none.
    std::vector<Z4ServerAddress> servers;
    std::string loginName;
    int heartbeatSeconds = 30;
    size_t sendQueueSize = 1000;
    std::string safeLevel;
    std::string commPassword;
    std::string certFile;
    std::string certPassword;
    Z4ProxyType proxyType = Z4ProxyType::None;
    std::string proxyHost;
    uint16_t proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;

    static Z4LinkSettings fromConfig(const Z4Config& config);
    bool usesPassword() const { return safeLevel == "pwd"; }
    bool usesTls() const { return safeLevel == "ssl"; }

    Z4LinkSettings() = default;
    Z4LinkSettings(const Z4LinkSettings&) = default;
    Z4LinkSettings& operator=(const Z4LinkSettings&) = default;
    ~Z4LinkSettings();
};
