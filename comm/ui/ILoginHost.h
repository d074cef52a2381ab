#pragma once

#include <string>
#include <vector>

#include <QString>

#include "LoginSiteEntry.h"
#include "PluginUserInfo.h"
#include "TInfoServerParam.h"
#include "TProxyInfo.h"

struct TSiteAnswer;

// What the login dialog needs of the main window. The window's login part
// (MainLoginHost) implements it; tests use a recording fake.
class ILoginHost {
public:
    virtual ~ILoginHost() = default;

    // Head of every login-site request, and the program's file version.
    virtual std::string ClientIdentifier() const = 0;
    virtual std::string ProgramVersion() const = 0;

    // The login sites in file order and the proxy settings, as last loaded.
    virtual const std::vector<LoginSiteEntry>& SiteList() const = 0;
    virtual void LoadSiteList() = 0;
    virtual const TProxyInfo& ProxyInfo() const = 0;

    // The main window's own login record and push server.
    virtual PluginUserInfo& UserInfo() = 0;
    virtual TInfoServerParam& InfoServerParam() = 0;
    // The operator record's share of the answer: servers, link security,
    // station, server version, site names and the option flags.
    virtual void ApplySiteAnswer(const TSiteAnswer& answer) = 0;
    virtual void SetOperatorFundAccount(const std::string& fundAccount) = 0;

    // The main window's caption text ([Param] Caption) and account label.
    virtual void SetCaptionText(const QString& caption) = 0;
    virtual void SetAccountLabelText(const QString& text) = 0;

    // Configure and connect the trade link and send the login request; the
    // result comes back later as message 0x407. Lets pending messages run.
    virtual void ConnectTradeLink() = 0;
    virtual void DisconnectTradeLink() = 0;
    // With a proxy, a refused login leaves the trade link marked down.
    virtual void MarkTradeLinkDown() = 0;
    // The text of the last refused login.
    virtual QString LastErrorText() const = 0;

    // Starts the online updater with the arguments of its own settings only.
    virtual void StartOnlineUpdate() = 0;
    virtual void ShowWaitingWindow() = 0;
    virtual void CloseWaitingWindow() = 0;
    // Ends the program (the version gate); the dialog closes with Cancel.
    virtual void EndProgram() = 0;
};
