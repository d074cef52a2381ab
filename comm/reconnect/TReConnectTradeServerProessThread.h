#pragma once

#include "LinkReconnector.h"

// Reconnects the trade link ("Trade", or "NewTrade" after a server switch) and, once
// it is usable again, marks it up and refreshes what depends on it.
class TReConnectTradeServerProessThread final : public LinkReconnector {
public:
    TReConnectTradeServerProessThread(IReconnectLinks* links = nullptr,
                                      IReconnectReport* report = nullptr,
                                      ILinkRestoreHost* restore = nullptr,
                                      std::shared_ptr<ServerSwitchMarks> marks = nullptr);
    ~TReConnectTradeServerProessThread() override { stop(); }

protected:
    bool Connect(TFuturesZ4Comm& object) override;
    void Restore(TFuturesZ4Comm& object) override;
};
