#pragma once

#include <optional>

#include <QString>

#include "ILoginRecords.h"
#include "ILoginSites.h"
#include "ServerLogSite.h"

class AccountSession;
class HistoryQueries;
class MainBankServices;
class QLabel;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The login: the login sites and the proxy of Client.ini, the site chosen and the sites
// switched to from the link icons' pop-up, the push server, the program's version and
// Client.ini's [Param] settings; the answer of the login site goes into the session's
// operator record. The login dialog drives the link through the link supervisor.
class MainLoginHost final : public ILoginSites, public ILoginRecords {
public:
    // The site answer goes into the session and names the supervisor's sites; the
    // [Param] settings reach the history queries, the trade pages and the bank page.
    MainLoginHost(QWidget& window, const MainWidgets& widgets, AccountSession& session,
                  TradeLinkSupervisor& links, HistoryQueries& history, MainBankServices& bank);

    // The program file's version.
    QString OwnVersion() const { return ownVersion_; }
    // Client.ini [Param] LastTipVer was older than this program at the login.
    bool NewVersionTip() const { return newVersionTip_; }
    // Client.ini's [Param] settings, read again at each login.
    void LoadClientParams();
    // With the trade link usable: the login request with the site's and the local station.
    void LoginAfterConnect();

    // [LoginServer] index: the site in use, 1-based, 0 for none; AutoIndex: the site a
    // switch goes to, the site in use when none was chosen.
    int GetSiteIndex() const;
    int GetSwitchSiteIndex() const;
    // Both into Client.ini once the links run on the site.
    void WriteLoginServerIndex(int siteIndex);
    // For the server-log sender, on any thread: the site of [LoginServer] index and who
    // reports.
    std::optional<ServerLogSite> ServerLogSiteNow() const;
    ServerLogIdentity ServerLogIdentityNow() const;

    // The link icons' pop-up: the site items show for a link icon that shows the link
    // down, with the site in use ticked; none for another icon or none.
    void pmConnectPopup(QLabel* icon);
    // A site of the pop-up: the links move to it unless it is the one in use and both
    // links are up.
    void SwitchToSite(int siteNumber, bool ticked);
    // "是否切换到站点:" and the switch on Yes.
    void AskAndSwitchToSite(int siteNumber);
    // "通讯配置" and "站点测试" of the pop-up.
    void mniCommConfigClick();
    void mniTestSpeedClick();

    // ILoginSites
    std::string ClientIdentifier() const override;
    std::string ProgramVersion() const override;
    const std::vector<LoginSiteEntry>& SiteList() const override { return sites_; }
    // The sites and the proxy of Client.ini again, and the pop-up's site items.
    void LoadSiteList() override;
    const TProxyInfo& ProxyInfo() const override { return proxy_; }

    // ILoginRecords
    PluginUserInfo& UserInfo() override;
    TInfoServerParam& InfoServerParam() override { return infoServer_; }
    void ApplySiteAnswer(const TSiteAnswer& answer) override;
    void SetOperatorFundAccount(const std::string& fundAccount) override;

private:
    QWidget& window_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    HistoryQueries& history_;
    MainBankServices& bank_;
    QString ownVersion_;
    bool newVersionTip_ = false;
    std::vector<LoginSiteEntry> sites_;
    TProxyInfo proxy_;
    TInfoServerParam infoServer_;
};
