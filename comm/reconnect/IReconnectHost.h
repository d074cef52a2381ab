#pragma once

#include <string>
#include <vector>

#include <QString>

#include "LinkEndpoint.h"
#include "ServerLogSite.h"

class TFuturesZ4Comm;

// What the server switcher and the two reconnectors need of the main window.
// The workers call the "any thread" operations on their own threads; every other
// operation is window work, called only on the UI thread while the worker waits.
class IReconnectHost {
public:
    static constexpr int TradeLink = 0;
    static constexpr int PushLink = 1;

    struct Server {
        QString name;
        QString address;
        int port = 0;
    };

    virtual ~IReconnectHost() = default;

    // Any thread.
    virtual bool IsLinkUp(int link) const = 0; // the state mark of the link's icon is 0
    // The main window's two link objects; null while not created.
    virtual TFuturesZ4Comm* TradeLinkObject() = 0;
    virtual TFuturesZ4Comm* PushLinkObject() = 0;
    // Who asks the login site: client identifier, trimmed fund account, program version.
    virtual ServerLogIdentity SiteIdentity() const = 0;
    // Order and fill returns, system messages (account, branch and everybody) and
    // condition pushes of the logged-in account, on the push link.
    virtual void SubscribeAccountPushes() = 0;

    // UI thread.
    virtual Server CurrentServer(int link) const = 0; // address trimmed
    // The main window's server of that link (name, address, port) becomes `server`.
    virtual void SetServer(int link, const Server& server) = 0;
    // The link configuration as the main window's operator record and proxy settings give it.
    virtual LinkEndpoint Endpoint(int link) const = 0;
    virtual LinkProxy ProxySettings() const = 0;
    // Picture and state mark of the link's icon, together under the link-icon lock.
    virtual void SetLinkIcon(int link, bool up) = 0;
    virtual void SetTradeLinkState(int state) = 0;
    virtual void ClearPushLinkFlag() = 0;
    virtual void ShowReturnMessage(int kind, const QString& text) = 0; // 0 error, 1 success
    virtual void WriteLog(int kind, const QString& text) = 0;          // 0 application log
    virtual void StartReconnectTimer() = 0;
    virtual void SetSiteCaption(const QString& siteName) = 0;
    // Client.ini [LoginServer] index and AutoIndex.
    virtual void WriteLoginServerIndex(int siteIndex) = 0;
    // The connect popup without a sender: every site item hidden.
    virtual void RefreshConnectPopup() = 0;
    // The current trade page and the entrust plug-in refresh.
    virtual void btnRefreshClick() = 0;
    // The push link lost every quote subscription: the records of subscribed codes are
    // cleared and the codes still wanted are subscribed again (the visible quote page,
    // and the codes other components asked to have pushed).
    virtual void ResubscribeQuotes() = 0;
    // Entries "account;branch" whose returns the push link carries (the own one first).
    virtual std::vector<std::string> PushAccounts() const = 0;
};
