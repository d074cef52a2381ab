#pragma once

#include <QString>

// The trade link as the login dialog drives it.
class ILoginLink {
public:
    virtual ~ILoginLink() = default;

    // Configure and connect the trade link and send the login request; the
    // result comes back later as message 0x407. Lets pending messages run.
    virtual void ConnectTradeLink() = 0;
    virtual void DisconnectTradeLink() = 0;
    // With a proxy, a refused login leaves the trade link marked down.
    virtual void MarkTradeLinkDown() = 0;
    // The text of the last refused login.
    virtual QString LastErrorText() const = 0;
};
