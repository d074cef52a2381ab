#pragma once

class TFuturesZ4Comm;

// The main window's two links as the switcher, the reconnectors and the reconnect
// timer see them. Any thread.
class IReconnectLinks {
public:
    static constexpr int TradeLink = 0;
    static constexpr int PushLink = 1;

    virtual ~IReconnectLinks() = default;

    virtual bool IsLinkUp(int link) const = 0; // the state mark of the link's icon is 0
    // The main window's two link objects; null while not created.
    virtual TFuturesZ4Comm* TradeLinkObject() = 0;
    virtual TFuturesZ4Comm* PushLinkObject() = 0;
};
