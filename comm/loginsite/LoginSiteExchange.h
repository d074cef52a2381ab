#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One blocking exchange with a login site, for the senders that run on their
// own thread (event reports, the server switch): connect, send the message in
// one call, and read the whole answer when one is expected.
class LoginSiteExchange {
public:
    enum class Status {
        Answered,      // body() holds the complete announced body
        Sent,          // no answer was asked for
        ConnectFailed, // no address, refused, or the connect timed out
        SendFailed,
        NoAnswer, // the site closed or went silent before the answer was complete
        WrongMagic,
        TooLarge,
    };

    // Time-outs as the system sets them on these sockets.
    LoginSiteExchange(int sendTimeoutMs = 1000, int receiveTimeoutMs = 3000);

    Status run(const std::string& host, std::uint16_t port, std::string_view message,
               bool expectAnswer, int sendFlags = 0);
    const std::string& body() const { return body_; }

    // IPv4 of a host name or a dotted address; false when neither works.
    static bool resolve(const std::string& host, std::uint32_t& networkOrderAddress);

private:
    int sendTimeoutMs_;
    int receiveTimeoutMs_;
    std::string body_;
};
