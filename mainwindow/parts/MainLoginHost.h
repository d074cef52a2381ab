#pragma once

#include <mutex>

#include "ILoginLink.h"
#include "ILoginRecords.h"
#include "ILoginSites.h"
#include "ILoginWindow.h"

class IniFile;
class TfrmMain;

// What the login dialog sees of the main window: the login sites and proxy of Client.ini
// and the push server, owned here, and the text of the last refused login; the answer of
// the login site goes into the window's operator record, the link through its supervisor.
class MainLoginHost final : public ILoginSites,
                            public ILoginRecords,
                            public ILoginLink,
                            public ILoginWindow {
public:
    explicit MainLoginHost(TfrmMain& window) : window_(window) {}

    // The login sites and the proxy settings of Client.ini.
    void ReadSites(const IniFile& clientIni);
    // On the kit's thread too.
    void SetLoginErrorText(const QString& text);

    // ILoginSites
    std::string ClientIdentifier() const override;
    std::string ProgramVersion() const override;
    const std::vector<LoginSiteEntry>& SiteList() const override { return sites_; }
    void LoadSiteList() override;
    const TProxyInfo& ProxyInfo() const override { return proxy_; }

    // ILoginRecords
    PluginUserInfo& UserInfo() override;
    TInfoServerParam& InfoServerParam() override { return infoServer_; }
    void ApplySiteAnswer(const TSiteAnswer& answer) override;
    void SetOperatorFundAccount(const std::string& fundAccount) override;

    // ILoginLink
    void ConnectTradeLink() override;
    void DisconnectTradeLink() override;
    void MarkTradeLinkDown() override;
    QString LastErrorText() const override;

    // ILoginWindow
    void SetCaptionText(const QString& caption) override;
    void SetAccountLabelText(const QString& text) override;
    void StartOnlineUpdate() override;
    void ShowWaitingWindow() override;
    void CloseWaitingWindow() override;
    void EndProgram() override;

private:
    TfrmMain& window_;
    std::vector<LoginSiteEntry> sites_;
    TProxyInfo proxy_;
    TInfoServerParam infoServer_;
    QString lastError_;                // guarded by lastErrorLock_
    mutable std::mutex lastErrorLock_; // the login text is set on the kit's thread
};
