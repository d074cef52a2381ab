/*
 * Plays the main window for the login dialog. Sites are put in beforehand with AddSite, the dialog
 * reads them along with the proxy and user records, and the answer it obtains comes back through
 * ApplySiteAnswer. Link, caption and window requests have empty bodies.
 */
#pragma once

#include <string>
#include <vector>

#include "ILoginLink.h"
#include "ILoginRecords.h"
#include "ILoginSites.h"
#include "ILoginWindow.h"

// The main window as the login dialog sees it, keeping what the dialog stores
// and doing nothing it is asked to do.
class FuzzLoginHost final : public ILoginSites,
                            public ILoginRecords,
                            public ILoginLink,
                            public ILoginWindow {
public:
    // Call this before the dialog reads the list: LoadSiteList adds nothing, and growing the
    // vector can invalidate references into it.
    void AddSite(const char* name, const char* address, std::uint16_t port);

    std::string ClientIdentifier() const override { return "VLT-FUZZ"; }
    std::string ProgramVersion() const override { return "1.0.0.0"; }
    const std::vector<LoginSiteEntry>& SiteList() const override { return sites_; }
    void LoadSiteList() override {}
    const TProxyInfo& ProxyInfo() const override { return proxy_; }
    // Handed out by reference, so what the dialog writes stays in this host for later calls.
    PluginUserInfo& UserInfo() override { return userInfo_; }
    TInfoServerParam& InfoServerParam() override { return infoServer_; }
    void ApplySiteAnswer(const TSiteAnswer& answer) override;
    void SetOperatorFundAccount(const std::string&) override {}
    void SetCaptionText(const QString&) override {}
    void SetAccountLabelText(const QString&) override {}
    void ConnectTradeLink() override {}
    void DisconnectTradeLink() override {}
    void MarkTradeLinkDown() override {}
    QString LastErrorText() const override { return {}; }
    void StartOnlineUpdate() override {}
    void ShowWaitingWindow() override {}
    void CloseWaitingWindow() override {}
    void EndProgram() override {}

private:
    std::vector<LoginSiteEntry> sites_;
    TProxyInfo proxy_;
    PluginUserInfo userInfo_{};
    TInfoServerParam infoServer_;
    std::size_t stored_ = 0;
};
