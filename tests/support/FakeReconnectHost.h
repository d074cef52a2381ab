#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ILinkRestoreHost.h"
#include "ILinkServers.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "IServerSwitchHost.h"

// A main window that plays every role of the switcher and the reconnectors and
// records, in order, what they do to it, and whether its window work ran on the UI
// thread.
class FakeReconnectHost : public IReconnectLinks,
                          public IReconnectReport,
                          public ILinkServers,
                          public IServerSwitchHost,
                          public ILinkRestoreHost {
public:
    FakeReconnectHost();

    // IReconnectLinks
    bool IsLinkUp(int link) const override;
    TFuturesZ4Comm* TradeLinkObject() override { return tradeLink; }
    TFuturesZ4Comm* PushLinkObject() override { return pushLink; }

    // IReconnectReport
    void SetLinkIcon(int link, bool up) override;
    void ShowReturnMessage(int kind, const QString& text) override;
    void WriteLog(int kind, const QString& text) override;

    // ILinkServers
    Server CurrentServer(int link) const override;
    void SetServer(int link, const Server& server) override;
    LinkEndpoint Endpoint(int link) const override;
    LinkProxy ProxySettings() const override { return {}; }

    // IServerSwitchHost
    ServerLogIdentity SiteIdentity() const override { return identity; }
    void ClearPushLinkFlag() override;
    void StartReconnectTimer() override;
    void SetSiteCaption(const QString& siteName) override;
    void WriteLoginServerIndex(int siteIndex) override;

    // ILinkRestoreHost
    void SetTradeLinkState(int state) override;
    void RefreshConnectPopup() override;
    void btnRefreshClick() override;
    void SubscribeAccountPushes() override;
    void ResubscribeQuotes() override;
    std::vector<std::string> PushAccounts() const override;

    // What a link event of the main window does to the icon's state mark.
    void SetLinkMark(int link, bool up);
    std::vector<std::string> Calls() const;
    bool Called(const std::string& call) const;
    // Runs pending UI-thread work until the condition holds; false after `timeoutMs`.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) const;
    bool WindowWorkOffUiThread() const;

    TFuturesZ4Comm* tradeLink = nullptr;
    TFuturesZ4Comm* pushLink = nullptr;
    ServerLogIdentity identity{"VLT-CLIENT", "80001", "1.0.0.0"};
    std::vector<std::string> pushAccounts{"80001;1"};
    std::string fundAccount = "80001";

protected:
    // Records a call; window work also notes the thread it ran on.
    void Note(const std::string& call, bool windowWork = true);

private:
    mutable std::mutex stateLock_; // guards everything below
    std::array<bool, 2> linkUp_{true, true};
    std::array<Server, 2> servers_;
    std::vector<std::string> calls_;
    bool offUiThread_ = false;
};
