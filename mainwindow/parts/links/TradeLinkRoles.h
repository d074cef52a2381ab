#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "ILinkRestoreHost.h"
#include "ILinkServers.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "IReceiveRouting.h"
#include "IServerSwitchHost.h"
#include "IWorkerWindow.h"

class AccountSession;
class EntrustPlugins;
class IOutsideLibraries;
class IOutsideReceiver;
class LinkWorkers;
class MainLoginHost;
class MainOrderRoad;
class MainQuotePages;
class MainWindowTimers;
class MessageLines;
class OrderFateWatch;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The link supervisor's roles that answer from the state of other parts: small objects
// it holds and hands to the reconnectors, the receiving thread and the workers. The
// parts they reach are built after the supervisor and attached to it.

// The servers of the two links and their sites' names: the addresses and ports are the
// session's, the proxy and the login sites the login part's.
class LinkSites final : public ILinkServers, public IServerSwitchHost {
public:
    LinkSites(TradeLinkSupervisor& links, const MainWidgets& widgets, AccountSession& session,
              MainWindowTimers& timers)
        : links_(links), widgets_(widgets), session_(session), timers_(timers) {}
    void AttachLogin(MainLoginHost& login) { login_ = &login; }

    QString SiteName(int link) const;
    void SetSiteNames(const QString& trade, const QString& push);

    // ILinkServers
    Server CurrentServer(int link) const override;
    void SetServer(int link, const Server& server) override;
    LinkEndpoint Endpoint(int link) const override;
    LinkProxy ProxySettings() const override;

    // IServerSwitchHost
    ServerLogIdentity SiteIdentity() const override;
    void ClearPushLinkFlag() override;
    void StartReconnectTimer() override;
    void SetSiteCaption(const QString& siteName) override;
    void WriteLoginServerIndex(int siteIndex) override;

private:
    TradeLinkSupervisor& links_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    MainWindowTimers& timers_;
    MainLoginHost* login_ = nullptr;
    QString tradeSiteName_;
    QString pushSiteName_;
};

// What a link that came back needs again: the accounts whose returns the push link
// receives, the pushes and the visible quotes subscribed anew, the pages refreshed and
// the login sites' pop-up.
class LinkRestore final : public ILinkRestoreHost {
public:
    LinkRestore(TradeLinkSupervisor& links, const MainWidgets& widgets, AccountSession& session)
        : links_(links), widgets_(widgets), session_(session) {}
    void AttachParts(MainLoginHost& login, MainQuotePages& quotes) {
        login_ = &login;
        quotes_ = &quotes;
    }

    // "account;branch" of the accounts whose returns the push link receives: the login's
    // own, and those an entrust plug-in adds.
    void AddPushAccount(const QString& entry);
    void AddOwnPushAccount();
    void ClearPushAccounts();

    // ILinkRestoreHost
    void btnRefreshClick() override;
    void SetTradeLinkState(int state) override;
    void RefreshConnectPopup() override;
    void SubscribeAccountPushes() override;
    void ResubscribeQuotes() override;
    std::vector<std::string> PushAccounts() const override;

private:
    TradeLinkSupervisor& links_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    MainLoginHost* login_ = nullptr;
    MainQuotePages* quotes_ = nullptr;
    QStringList pushAccounts_;
};

// What the receiving thread asks of the window: which modes route a message, the
// account number of the pushes, the workers that take quotes and returns, the orders
// whose status a push tells, the system messages and a fund query.
class ReceiveTargets final : public IReceiveRouting, public IPushTargets {
public:
    // `window` carries the fund query to the UI thread.
    ReceiveTargets(QWidget& window, const MainWidgets& widgets, const AccountSession& session,
                   LinkWorkers& workers, OrderFateWatch& orderFate)
        : window_(window), widgets_(widgets), session_(session), workers_(workers),
          orderFate_(orderFate) {}
    void AttachParts(MessageLines& lines, EntrustPlugins& plugins, IOutsideReceiver& outside) {
        lines_ = &lines;
        plugins_ = &plugins;
        outside_ = &outside;
    }

    // IReceiveRouting
    ReceiveModes Modes() const override;
    void CheckServerLog(const std::string& body, int functionNo, int returnCode) override;
    void QueryFund() override;

    // IPushTargets
    int FundAccountNumber() const override;
    void EnqueueQuote(const void* data, int length, QueueKind kind) override;
    void EnqueueBack(const void* data, int length, QueueKind kind) override;
    void AppendSystemMessage(const QString& entry) override;
    void OrderStatusPushed(std::int32_t entrustNo, const OrderMatchKey& key, char status) override;

private:
    QWidget& window_;
    const MainWidgets& widgets_;
    const AccountSession& session_;
    LinkWorkers& workers_;
    OrderFateWatch& orderFate_;
    MessageLines* lines_ = nullptr;
    EntrustPlugins* plugins_ = nullptr;
    IOutsideReceiver* outside_ = nullptr;
};

// The receiving thread's messages for others: the first entrust plug-in's and the
// outside libraries'.
class ReceiveForwarding final : public IReceiveForwarding {
public:
    void AttachParts(EntrustPlugins& plugins, IOutsideReceiver& outside) {
        plugins_ = &plugins;
        outside_ = &outside;
    }

    void ForwardToEntrustPlugin(const void* data, int length, int code, int flag) override;
    void ForwardToClientCondition(const void* data, int length, int kind) override;
    void ServerConditionAnswer(const void* body, int length, int functionNo,
                               int returnCode) override;
    void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                       int flag) override;

private:
    EntrustPlugins* plugins_ = nullptr;
    IOutsideReceiver* outside_ = nullptr;
};

// What the workers hand over on the UI thread: the quotes to the quote pages, the
// outside libraries and the agent window, the returns to the order road, the condition
// pushes to the outside libraries and the answers to their handlers, with the roles the
// supervisor gathers for them.
class WorkerHandOver final : public IWorkerWindow {
public:
    explicit WorkerHandOver(TradeLinkSupervisor& links) : links_(links) {}
    struct Parts {
        MainQuotePages& quotes;
        MainOrderRoad& orders;
        EntrustPlugins& plugins;
        IOutsideReceiver& outside;
        IOutsideLibraries& libraries;
    };
    void AttachParts(const Parts& parts);

    void ApplyQuote(const THqData& record) override;
    void ApplyArbitQuote(const TArbitHqData& record) override;
    void ApplyEntrustBack(const TEntrustBackData& record, const QString& time) override;
    void ApplyTradeBack(const TTradeBackData& record, const QString& time) override;
    void ApplyConditionPush(const TConditionPushData& record) override;
    void DispatchAnswer(int functionNo, int returnCode, const QString& time,
                        TBizUnpacker& reader) override;

private:
    TradeLinkSupervisor& links_;
    MainQuotePages* quotes_ = nullptr;
    MainOrderRoad* orders_ = nullptr;
    EntrustPlugins* plugins_ = nullptr;
    IOutsideReceiver* outside_ = nullptr;
    IOutsideLibraries* libraries_ = nullptr;
};
