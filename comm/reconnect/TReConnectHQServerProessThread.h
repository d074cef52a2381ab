#pragma once

#include "LinkReconnector.h"

// Reconnects the push link ("HQ", or "NewHQ" after a server switch) and, once it is
// usable again, marks it up and subscribes again everything the link carried: the
// quote pushes are cancelled first, then the visible quotes and the account pushes
// are subscribed anew.
class TReConnectHQServerProessThread final : public LinkReconnector {
public:
    TReConnectHQServerProessThread(IReconnectLinks* links = nullptr,
                                   IReconnectReport* report = nullptr,
                                   ILinkRestoreHost* restore = nullptr,
                                   std::shared_ptr<ServerSwitchMarks> marks = nullptr);
    ~TReConnectHQServerProessThread() override { stop(); }

protected:
    bool Connect(TFuturesZ4Comm& object) override;
    void Restore(TFuturesZ4Comm& object) override;
};
