#pragma once

#include "ILoginRecords.h"
#include "ILoginSites.h"

class AccountSession;
class IniFile;
class TfrmMain;
class TradeLinkSupervisor;
struct MainWidgets;

// The login dialog's sites and records: the login sites and proxy of Client.ini and the
// push server, owned here; the answer of the login site goes into the window's operator
// record. The dialog drives the link through the link supervisor and the window itself.
class MainLoginHost final : public ILoginSites, public ILoginRecords {
public:
    // The site answer goes into the session and names the supervisor's sites.
    MainLoginHost(TfrmMain& window, const MainWidgets& widgets, AccountSession& session,
                  TradeLinkSupervisor& links)
        : window_(window), widgets_(widgets), session_(session), links_(links) {}

    // The login sites and the proxy settings of Client.ini.
    void ReadSites(const IniFile& clientIni);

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

private:
    TfrmMain& window_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    std::vector<LoginSiteEntry> sites_;
    TProxyInfo proxy_;
    TInfoServerParam infoServer_;
};
