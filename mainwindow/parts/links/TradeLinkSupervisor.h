#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include <QString>
#include <QStringList>

#include "ILoginLink.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "ITradeQueryLink.h"
#include "IWorkerManager.h"
#include "LinkSide.h"
#include "LinkWorkers.h"
#include "OrderFateWatch.h"
#include "ReconnectRoles.h"
#include "TradeLinkRoles.h"

class AccountSession;
class IOutsideLibraries;
class IOutsideReceiver;
class MainAccountServices;
class MainLoginHost;
class MainOrderRoad;
class MainQuotePages;
class EntrustPlugins;
class MessageLines;
class MainWindowTimers;
class SessionAnswers;
class TRCThreadManager;
class IWindowMessages;
class QWidget;
struct MainWidgets;

// The two links of the main window and what hangs on them: the link objects, their
// states and icon marks, the workers that take their answers, quotes and returns, and
// the orders that wait for an answer. It plays the links' roles that are its own
// (events, states, the text of the last refused login, the reconnectors' links and
// reports, the queries) and hands them those of the session, its answers and the order
// road directly (Side); the roles that answer from other parts' state are small objects
// it holds: the receiving thread's targets (Receiving) and forwarding, the servers and
// sites (Sites), what a restored link needs again (Restore) and the workers' hand-over
// (HandOver). It is built before the parts that send
// on its links; those its links answer to are attached once they exist.
class TradeLinkSupervisor : public ILoginRefusal,
                            public ILinkEvents,
                            public ILinkStates,
                            public IReconnectLinks,
                            public IReconnectReport,
                            public ITradeQueryLink,
                            public ILoginLink {
public:
    static constexpr int LinkUsable = 1;
    static constexpr int LinkDown = 3;

    // `window` carries the posts to the UI thread and is the parent of the link's boxes;
    // `messages` takes the answers' window messages.
    TradeLinkSupervisor(QWidget& window, IWindowMessages& messages, const MainWidgets& widgets,
                        AccountSession& session, MainWindowTimers& timers);
    ~TradeLinkSupervisor() override;
    TradeLinkSupervisor(const TradeLinkSupervisor&) = delete;
    TradeLinkSupervisor& operator=(const TradeLinkSupervisor&) = delete;

    // The parts built after the supervisor: the message lines, the login sites and proxy,
    // the order road and the quote pages, which take the returns and the quotes the
    // workers hand over, where the login, start-up and margin answers land, and the
    // outside libraries, which take the links' pushes and answers for them (`outside`) and
    // their states (`libraries`).
    struct Parts {
        MessageLines& lines;
        MainLoginHost& login;
        MainOrderRoad& orders;
        MainQuotePages& quotes;
        EntrustPlugins& plugins;
        SessionAnswers& answers;
        MainAccountServices& account;
        IOutsideReceiver& outside;
        IOutsideLibraries& libraries;
    };
    // Once, before the first link is made.
    void AttachParts(const Parts& parts);

    // The link objects; null while not created.
    TFuturesZ4Comm* TradeComm() const { return tradeComm_.get(); }
    TFuturesZ4Comm* PushComm() const { return pushComm_.get(); }
    // An existing push link is reconnected only while it is down.
    void ConnectPushLink();
    // At program end: both link objects freed.
    void DropLinks();

    int TradeLinkState() const { return tradeLinkState_; }
    void SetTradeLinkState(int state) { tradeLinkState_ = state; }
    void ClearPushLinkFlag() { pushLinkUp_ = false; }
    void SetLoginDialogShowing(bool showing) { loginDialogShowing_ = showing; }
    // The state mark of a link and its icon's picture.
    void SetLinkMark(int link, bool up);

    // The workers; taken away at shutdown, after which nothing is queued.
    void SetWorkers(std::unique_ptr<IWorkerManager> workers) { workers_.Set(std::move(workers)); }
    IWorkerManager* Workers() const { return workers_.Get(); }
    void StopWorkers() { workers_.Stop(); }
    TRCThreadManager* ThreadManager() const { return workers_.ThreadManager(); }
    void SendServerLog(const QString& text) { workers_.SendServerLog(text); }

    // What the links and the answer handlers are handed, each role from its owner.
    LinkSide Side();
    AnswerSide Answers() { return Side().answers; }
    // What the switcher and the reconnectors are handed.
    ReconnectRoles Reconnect() { return {this, this, &sites_, &sites_, &restore_}; }
    ReceiveTargets& Receiving() { return receiving_; }
    LinkSites& Sites() { return sites_; }
    LinkRestore& Restore() { return restore_; }
    // What the workers hand over.
    WorkerHandOver& HandOver() { return handOver_; }

    // The reconnect timer's tick: the reconnect or the switch to another site goes on while
    // a link is down.
    void tmrReconnTimer();
    // The box of a link icon's double-click: the link's site and whether it is up.
    void ShowLinkState(int link);

    // The orders whose answer is overdue now are told to the user as of unknown state;
    // how long an answer may take. UI thread.
    void ReportOverdueOrders();
    void SetOrderAnswerTimeout(std::uint32_t ms) { orderAnswerTimeoutMs_ = ms; }

    // ILoginLink
    void ConnectTradeLink() override;
    void DisconnectTradeLink() override;
    void MarkTradeLinkDown() override;
    QString LastErrorText() const override;

    // ITradeQueryLink
    bool TradeLinkUp() const override;
    void InitQueryInput(QueryInput& input) const override;
    void SendQuery(int function, const QueryInput& input) override;

    // ILinkStates (IsLinkUp serves IReconnectLinks too)
    bool IsLinkUp(int link) const override;

    // ILoginRefusal
    void SetLoginErrorText(const QString& text) override;

    // ILinkEvents
    void EnqueueAnswer(const std::string& body, int functionNo, int returnCode) override;
    void LinkStateChanged(bool tradeLink, bool up) override;
    TFuturesZ4Comm* TradeLinkObject() override { return tradeComm_.get(); }
    TFuturesZ4Comm* PushLinkObject() override { return pushComm_.get(); }
    ReceivingSide Receivers() override { return {&receiving_, &forwarding_, &receiving_}; }
    void OrderSent(int handle, const std::string& order, const OrderMatchKey& key,
                   std::uint32_t sendingTick) override;
    void OrderNotSent(const std::string& order) override;
    void TradeAnswerArrived(int handle) override;

    // IReconnectReport
    void SetLinkIcon(int link, bool up) override { SetLinkMark(link, up); }
    void ShowReturnMessage(int kind, const QString& text) override;
    void WriteLog(int kind, const QString& text) override;

private:
    // Creates (when missing), configures and connects one link and waits for it; true
    // when it became usable.
    bool OpenLink(bool tradeLink);
    bool WaitForLink(bool tradeLink);
    // The trade link opened unless it is usable already; true when it is usable.
    bool EnsureTradeLink();
    // -2023 (trade link) or -2024 (push link) to the first plug-in module; any thread.
    void NotifyPluginOfLink(bool tradeLink, bool up);

    QWidget& window_;
    IWindowMessages& messages_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    MainWindowTimers& timers_;
    MessageLines* lines_ = nullptr;
    MainLoginHost* login_ = nullptr;
    MainOrderRoad* orders_ = nullptr;
    EntrustPlugins* plugins_ = nullptr;
    SessionAnswers* answers_ = nullptr;
    MainAccountServices* account_ = nullptr;
    IOutsideLibraries* libraries_ = nullptr;
    std::atomic<int> tradeLinkState_{LinkDown}; // read by the link events on the kit's thread
    std::atomic<bool> pushLinkUp_{false};
    std::atomic<bool> loginDialogShowing_{false};
    std::mutex linkIconLock_;       // guards the two link icons and link marks
    std::atomic<int> tradeMark_{0}; // 0 up, 1 down; written under linkIconLock_
    std::atomic<int> pushMark_{1};
    QString lastLoginError_;                // guarded by lastLoginErrorLock_
    mutable std::mutex lastLoginErrorLock_; // the login answer sets it on the kit's thread
    // Declared so that the links go first, then the orders they report on, then the
    // workers they queue to.
    LinkWorkers workers_;
    // Told of orders and answers by the trade link until the link goes.
    // Any thread: the hint line and the log say so on the UI thread, after the caller's
    // step is done.
    void QueueUnknownOrders(std::vector<OrderFateWatch::Order> orders,
                            OrderFateWatch::Reason reason);

    OrderFateWatch orderFate_;
    std::atomic<std::uint32_t> orderAnswerTimeoutMs_{OrderFateWatch::kAnswerTimeoutMs};
    ReceiveTargets receiving_;
    LinkSites sites_;
    LinkRestore restore_;
    ReceiveForwarding forwarding_;
    WorkerHandOver handOver_;
    std::unique_ptr<TFuturesZ4Comm> tradeComm_;
    std::unique_ptr<TFuturesZ4Comm> pushComm_;
};
