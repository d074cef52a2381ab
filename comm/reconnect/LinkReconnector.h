#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "TRequestProessThread.h"

class ILinkRestoreHost;
class IReconnectLinks;
class IReconnectReport;
class TFuturesZ4Comm;
struct ServerSwitchMarks;

// What the trade-link and the push-link reconnector share: a request reconnects its
// link only while the link is down or was moved to a new server; after a switch only
// the request naming the new server ("NewTrade", "NewHQ") counts. Every attempt is
// counted, a successful one resets the count.
class LinkReconnector : public TRequestProessThread {
public:
    // Any thread: "Trade"/"NewTrade" or "HQ"/"NewHQ", queued with its NUL.
    bool RequestReconnect(const std::string& text) { return AddRequest(text, true); }
    int Attempts() const { return attempts.load(); }

    std::atomic<int> attempts{0};

protected:
    LinkReconnector(int link, std::string plainRequest, IReconnectLinks* links,
                    IReconnectReport* report, ILinkRestoreHost* restore,
                    std::shared_ptr<ServerSwitchMarks> marks);

    void ProcessRequest(const std::string& request) override;
    // Worker thread: connects the link of `object`; true when it is usable.
    virtual bool Connect(TFuturesZ4Comm& object) = 0;
    // Worker thread: after a successful attempt. It clears the switched mark and resets
    // the count (ClearSwitched, ResetAttempts) where its link's order wants them.
    virtual void Restore(TFuturesZ4Comm& object) = 0;
    void ClearSwitched();
    void ResetAttempts() { attempts = 0; }

    IReconnectReport* report_;
    ILinkRestoreHost* restore_;

private:
    TFuturesZ4Comm* LinkObject() const;

    IReconnectLinks* links_;

    const int link_;
    const std::string plainRequest_;
    const std::string newServerRequest_;
    std::shared_ptr<ServerSwitchMarks> marks_;
};
