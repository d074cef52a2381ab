/*
 * Gives every host operation a do-nothing body, so that a derived class compiles with just the
 * overrides it needs.
 */
#pragma once

#include "IReconnectHost.h"

// The host's services with empty answers, so a test's fake overrides only what its unit calls.
class ReconnectHostBase : public IReconnectHost {
public:
    // A value-initialised bool is false, so both links read as down until a derived class says
    // otherwise.
    bool IsLinkUp(int) const override { return {}; }
    TFuturesZ4Comm* TradeLinkObject() override { return nullptr; }
    TFuturesZ4Comm* PushLinkObject() override { return nullptr; }
    ServerLogIdentity SiteIdentity() const override { return {}; }
    void SubscribeAccountPushes() override {}
    // Blank name and address with port 0, from the defaults of Server.
    Server CurrentServer(int) const override { return {}; }
    void SetServer(int, const Server&) override {}
    LinkEndpoint Endpoint(int) const override { return {}; }
    LinkProxy ProxySettings() const override { return {}; }
    void SetLinkIcon(int, bool) override {}
    void SetTradeLinkState(int) override {}
    void ClearPushLinkFlag() override {}
    void ShowReturnMessage(int, const QString&) override {}
    void WriteLog(int, const QString&) override {}
    void StartReconnectTimer() override {}
    void SetSiteCaption(const QString&) override {}
    void WriteLoginServerIndex(int) override {}
    void RefreshConnectPopup() override {}
    void btnRefreshClick() override {}
    void ResubscribeQuotes() override {}
    // An empty list, without even the own account that the interface puts first.
    std::vector<std::string> PushAccounts() const override { return {}; }
};
