#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ILoginLink.h"
#include "ILoginRecords.h"
#include "ILoginSites.h"
#include "ILoginWindow.h"
#include "TSiteAnswer.h"

// Records what the login dialog asks of the main window, in all its roles. Its
// connect-and-login posts the login result the way the login sender does, unless told
// otherwise.
class FakeLoginHost : public ILoginSites,
                      public ILoginRecords,
                      public ILoginLink,
                      public ILoginWindow {
public:
    std::string ClientIdentifier() const override { return "VLT-TEST"; }
    std::string ProgramVersion() const override { return version; }
    const std::vector<LoginSiteEntry>& SiteList() const override { return sites; }
    void LoadSiteList() override { ++loadSiteListCalls; }
    const TProxyInfo& ProxyInfo() const override { return proxy; }
    PluginUserInfo& UserInfo() override { return userInfo; }
    TInfoServerParam& InfoServerParam() override { return infoServer; }
    void ApplySiteAnswer(const TSiteAnswer& answer) override { applied = answer; }
    void SetOperatorFundAccount(const std::string& account) override {
        operatorFundAccount = account;
    }
    void SetCaptionText(const QString& text) override { caption = text; }
    void SetAccountLabelText(const QString& text) override { accountLabel = text; }
    void ConnectTradeLink() override;
    void DisconnectTradeLink() override { ++disconnectCalls; }
    void MarkTradeLinkDown() override { ++markDownCalls; }
    QString LastErrorText() const override { return lastError; }
    void StartOnlineUpdate() override { ++updateCalls; }
    void ShowWaitingWindow() override { ++waitingShown; }
    void CloseWaitingWindow() override { ++waitingClosed; }
    void EndProgram() override { ++endProgramCalls; }

    std::string version = "1.0.0.0";
    std::vector<LoginSiteEntry> sites;
    TProxyInfo proxy;
    PluginUserInfo userInfo{};
    TInfoServerParam infoServer;
    std::optional<TSiteAnswer> applied;
    std::string operatorFundAccount;
    QString caption;
    QString accountLabel;
    QString lastError = "[112011]密码错误";
    // The login result the link sends back: 0 accepted, -1 refused; nothing posted when empty.
    std::optional<int> loginResult = 0;
    // Runs inside the connect-and-login call, before the result is posted.
    std::function<void()> duringConnect;
    int connectCalls = 0;
    int disconnectCalls = 0;
    int markDownCalls = 0;
    int loadSiteListCalls = 0;
    int updateCalls = 0;
    int waitingShown = 0;
    int waitingClosed = 0;
    int endProgramCalls = 0;
};
