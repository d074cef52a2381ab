/*
 * Builds a connection's settings from configuration text and overwrites the passwords when a
 * settings object is destroyed. Loading reports no errors: numbers that are malformed or out of
 * range fall back to a default, and an unusable proxy port becomes 0, which link setup later turns
 * into an error if a proxy is to be used.
 */
#include "Z4LinkSettings.h"

#include <algorithm>
#include <charconv>

#include <strings.h>

#include <openssl/crypto.h>

#include "Z4Config.h"
#include "Z4Socket.h"

namespace {

// The whole text must be the number: "30" gives 30, while "30s", " 30", "+30", an empty text or a
// value too large for an int gives the fallback.
int parseInt(const std::string& text, int fallback) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : fallback;
}

Z4ProxyType proxyTypeOf(const std::string& text) {
    if (strcasecmp(text.c_str(), "socks4") == 0)
        return Z4ProxyType::Socks4;
    if (strcasecmp(text.c_str(), "socks5") == 0)
        return Z4ProxyType::Socks5;
    if (strcasecmp(text.c_str(), "http") == 0)
        return Z4ProxyType::Http;
    return Z4ProxyType::None;
}

// "host:port" entries separated by ';' or ','; an entry that names no host and
// port is passed over.
std::vector<Z4ServerAddress> serversOf(const std::string& text) {
    std::vector<Z4ServerAddress> servers;
    size_t begin = 0;
    // With "a:1;b:2" the entries end at 3 and 7, and begin then becomes 8, past the size, which
    // ends the loop. A trailing separator leaves begin equal to the size and yields one empty
    // entry, which is passed over.
    while (begin <= text.size()) {
        const size_t end = std::min(text.find_first_of(";,", begin), text.size());
        const std::string entry = text.substr(begin, end - begin);
        const size_t first = entry.find_first_not_of(" \t");
        Z4ServerAddress server;
        if (first != std::string::npos &&
            z4SplitHostPort(entry.substr(first, entry.find_last_not_of(" \t") + 1 - first),
                            server.host, server.port))
            servers.push_back(std::move(server));
        begin = end + 1;
    }
    return servers;
}

void settingsWipe(std::string& s) {
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
}

} // namespace

Z4LinkSettings Z4LinkSettings::fromConfig(const Z4Config& config) {
    Z4LinkSettings s;
    s.servers = serversOf(config.text("z4sdk", "servers"));
    s.loginName = config.text("z4sdk", "login_name");
    const int heartbeat = parseInt(config.text("z4sdk", "heartbeat_time"), 30);
    s.heartbeatSeconds = heartbeat > 0 ? heartbeat : 30;
    const int queue = parseInt(config.text("z4sdk", "send_queue_size"), 1000);
    s.sendQueueSize = queue > 0 ? static_cast<size_t>(queue) : 1000;
    s.safeLevel = config.text("safe", "safe_level");
    s.commPassword = config.text("safe", "comm_pwd");
    s.certFile = config.text("safe", "cert_file");
    s.certPassword = config.text("safe", "cert_pwd");
    // A proxy without a known type is not used: the link goes direct.
    s.proxyType = proxyTypeOf(config.text("proxy", "proxy_type"));
    const int proxyPort = parseInt(config.text("proxy", "port"), 0);
    s.proxyHost = config.text("proxy", "ip");
    // The range is checked before the narrowing cast, so 65537 becomes 0 instead of wrapping round
    // to port 1.
    s.proxyPort = static_cast<uint16_t>(proxyPort > 0 && proxyPort <= 65535 ? proxyPort : 0);
    s.proxyUser = config.text("proxy", "user_name");
    s.proxyPassword = config.text("proxy", "password");
    return s;
}

Z4LinkSettings::~Z4LinkSettings() {
    settingsWipe(commPassword);
    settingsWipe(certPassword);
    settingsWipe(proxyPassword);
}
