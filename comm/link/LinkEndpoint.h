#pragma once

#include <cstdint>
#include <string>

class ILinkSettings;
class ISessionRecord;

// What a link's configuration takes of the operator record for one slot.
struct LinkEndpoint {
    std::string server;
    std::uint16_t port = 0;
    std::string fundAccount;
    std::string safeLevel;
    std::string commPwd;
    std::string certFile;
    std::string certPwd;

    static LinkEndpoint TradeOf(const ISessionRecord& session, const ILinkSettings& settings);
    static LinkEndpoint PushOf(const ISessionRecord& session, const ILinkSettings& settings);
};

// The proxy settings of the main window as the link configurations take them.
struct LinkProxy {
    bool use = false;
    int type = 0; // 0 socks4, 1 socks5, 2 http
    std::string address;
    std::uint16_t port = 0;
    bool authenticate = false;
    std::string userName;
    std::string password;
};
