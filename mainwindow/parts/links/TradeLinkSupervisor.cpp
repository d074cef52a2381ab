/*
 * Opens, watches and closes the trade and push links, and turns their events into icons, log
 * lines, plug-in notices and reports on orders. Opening goes through OpenLink, which builds the
 * link object with the roles from Side, configures and connects it, then polls in WaitForLink.
 * Later changes arrive in LinkStateChanged on the kit's thread, which posts the reconnect tick to
 * the UI thread. Orders on their way are noted in orderFate_, and those left without an answer are
 * reported as unknown. AttachParts must run before a link is opened, because Side and the event
 * handlers use the attached parts.
 */
#include "TradeLinkSupervisor.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "AccountSession.h"
#include "ClockService.h"
#include "ControlTag.h"
#include "EntrustPlugins.h"
#include "FixedText.h"
#include "IMessageLines.h"
#include "IOutsideLibraries.h"
#include "IOutsideReceiver.h"
#include "ISoundManager.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainLoginHost.h"
#include "MainOrderAnswers.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "ProxyClientList.h"
#include "QueryInput.h"
#include "ReconnectTimerWork.h"
#include "ServerFunctions.h"
#include "SessionAnswers.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TProcessRecvData.h"
#include "TRCThreadManager.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "uTranslation.h"

namespace {

// The checks fall at about 0, 0.5 and so on up to 5 seconds, and the pause after the eleventh
// still runs, so a link that never comes up costs about 5.5 seconds plus the time spent on window
// events.
constexpr int kLinkChecks = 11;
constexpr auto kLinkCheckPause = std::chrono::milliseconds(500);

// A QPixmap belongs to the UI thread, so SetLinkMark calls this only inside the work it hands to
// that thread.
QPixmap linkPicture(bool up) {
    const QColor color = up ? QColor(0x2E, 0xA0, 0x43) : QColor(0xC0, 0x39, 0x2B);
    QPixmap picture(16, 16);
    // A new pixmap has undefined content; without the fill, the corners around the circle would
    // show it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    painter.drawEllipse(2, 2, 12, 12);
    return picture;
}

// The hint line keeps it until the user acts; the application log has it too.
void TellFate(IMessageLines& lines, const QString& text) {
    lines.ShowStandingHint(text);
    lines.WriteLog(0, text);
}

// Each order's state is unknown.
void TellUnknown(IMessageLines& lines, const std::vector<OrderFateWatch::Order>& orders,
                 OrderFateWatch::Reason reason) {
    // An empty list reports nothing, so callers need not test for it.
    for (const OrderFateWatch::Order& order : orders)
        TellFate(lines, OrderFateWatch::UnknownText(order, reason));
}

} // namespace

// The roles receive this object while it is still being built. Their constructors only store the
// references and must not call through them.
TradeLinkSupervisor::TradeLinkSupervisor(QWidget& window, IWindowMessages& messages,
                                         const MainWidgets& widgets, AccountSession& session,
                                         MainWindowTimers& timers)
    : window_(window), messages_(messages), widgets_(widgets), session_(session), timers_(timers),
      receiving_(window, widgets, session, workers_, orderFate_),
      sites_(*this, widgets, session, timers), restore_(*this, widgets, session), handOver_(*this) {
}

// The quote pages and the outside receiver are not kept here, only passed on to the roles. No part
// is copied, so each must outlive its use by the supervisor and the roles.
void TradeLinkSupervisor::AttachParts(const Parts& parts) {
    lines_ = &parts.lines;
    login_ = &parts.login;
    orders_ = &parts.orders;
    plugins_ = &parts.plugins;
    answers_ = &parts.answers;
    account_ = &parts.account;
    libraries_ = &parts.libraries;
    receiving_.AttachParts(parts.lines, parts.plugins, parts.outside);
    sites_.AttachLogin(parts.login);
    restore_.AttachParts(parts.login, parts.quotes);
    forwarding_.AttachParts(parts.plugins, parts.outside);
    handOver_.AttachParts({.quotes = parts.quotes,
                           .orders = parts.orders,
                           .plugins = parts.plugins,
                           .outside = parts.outside,
                           .libraries = parts.libraries});
}

// Defined here because the unique_ptr members need the complete TFuturesZ4Comm type to delete the
// links.
TradeLinkSupervisor::~TradeLinkSupervisor() = default;

// The links and the answer handlers get each role from its owner. The kit's thread
// calls the link events, the link states, the order numbers, the session record and
// the message line; the answer handlers run on the UI thread or the requesting thread.
LinkSide TradeLinkSupervisor::Side() {
    // The order road is dereferenced here, not just passed on, so this fails if it runs before
    // AttachParts.
    const AnswerSide answers{.session = &session_,
                             .messages = &messages_,
                             .login = answers_,
                             .refusal = this,
                             .startup = answers_,
                             .margins = account_,
                             .targets = answers_,
                             .orders = &orders_->AnswerTargets()};
    return {.answers = answers,
            .settings = &session_,
            .events = this,
            .states = this,
            .numbers = orders_};
}

// The links

// Both links keep the window responsive while they come up.
bool TradeLinkSupervisor::WaitForLink(bool tradeLink) {
    for (int check = 0; check < kLinkChecks; ++check) {
        // Window events are handled between the checks, so other handlers can run while OpenLink
        // is still waiting further up the stack.
        QCoreApplication::processEvents();
        if (tradeLink ? tradeComm_->TradeLinkReady() : pushComm_->PushLinkReady())
            return true;
        std::this_thread::sleep_for(kLinkCheckPause);
    }
    return false;
}

bool TradeLinkSupervisor::OpenLink(bool tradeLink) {
    // A reference to the member itself, so that the object made below lands in tradeComm_ or
    // pushComm_ and stays there after a failed attempt.
    std::unique_ptr<TFuturesZ4Comm>& link = tradeLink ? tradeComm_ : pushComm_;
    const bool created = !link;
    if (created)
        link = std::make_unique<TFuturesZ4Comm>(Side());
    const QString failure =
        tradeLink ? QStringLiteral("连接服务器失败:") : QStringLiteral("连接M服务器失败:");
    auto errorText = [&](int code) {
        return QString::fromStdString(tradeLink ? link->TradeErrorText(code)
                                                : link->PushErrorText(code));
    };
    // Server and proxy are read afresh at each attempt, so a changed site takes effect at the next
    // opening. The settings must be in place before the new link is made and connected.
    if (tradeLink) {
        link->ConfigureTrade(sites_.Endpoint(TradeLink), sites_.ProxySettings());
        link->NewTradeLink();
    } else {
        link->ConfigurePush(sites_.Endpoint(PushLink), sites_.ProxySettings());
        link->NewPushLink();
    }
    const int result = tradeLink ? link->ConnectTrade() : link->ConnectPush();
    if (result != 0) {
        // Only the attempt that created the object logs a refused connection. The object is kept,
        // so repeated attempts on it fail without filling the log.
        if (created)
            WriteLog(0, failure + errorText(result));
        return false;
    }
    const bool usable = WaitForLink(tradeLink);
    const int error = tradeLink ? link->TradeConnectError() : link->PushConnectError();
    // The codes 0 and -1 leave no log line. Another code is logged but does not change the result,
    // which rests on the readiness check alone.
    if (error != 0 && error != -1)
        WriteLog(0, failure + errorText(error));
    return usable;
}

bool TradeLinkSupervisor::EnsureTradeLink() {
    // A link that exists and is usable skips OpenLink, so calling this again costs nothing;
    // otherwise the caller waits through the whole opening.
    if ((!tradeComm_ || tradeLinkState_ != LinkUsable) && OpenLink(true))
        tradeLinkState_ = LinkUsable;
    return tradeLinkState_ == LinkUsable;
}

void TradeLinkSupervisor::ConnectTradeLink() {
    if (EnsureTradeLink())
        login_->LoginAfterConnect();
}

// The state is set to LinkDown so that a drop reported afterwards returns early in
// LinkStateChanged and starts no reconnect. The mark and the icon stay as they are;
// MarkTradeLinkDown changes those.
void TradeLinkSupervisor::DisconnectTradeLink() {
    if (!tradeComm_)
        return;
    tradeComm_->CloseTrade();
    tradeComm_.reset();
    tradeLinkState_ = LinkDown;
}

void TradeLinkSupervisor::MarkTradeLinkDown() {
    SetLinkMark(TradeLink, false);
}

QString TradeLinkSupervisor::LastErrorText() const {
    // The text is copied out under the lock, so the caller's copy stays whole when another thread
    // sets a new one.
    std::lock_guard lock(lastLoginErrorLock_);
    return lastLoginError_;
}

void TradeLinkSupervisor::SetLoginErrorText(const QString& text) {
    std::lock_guard lock(lastLoginErrorLock_);
    lastLoginError_ = text;
}

// Both the object and the flag must be there to skip the opening. The flag is set by the up event
// in LinkStateChanged; here only the mark is set.
void TradeLinkSupervisor::ConnectPushLink() {
    if (pushComm_ && pushLinkUp_)
        return;
    if (OpenLink(false))
        SetLinkMark(PushLink, true);
}

void TradeLinkSupervisor::DropLinks() {
    tradeComm_.reset();
    pushComm_.reset();
}

bool TradeLinkSupervisor::IsLinkUp(int link) const {
    // Marks count the other way round: 0 is up and 1 is down, the same values the icon carries as
    // its tag.
    return (link == TradeLink ? tradeMark_.load() : pushMark_.load()) == 0;
}

void TradeLinkSupervisor::SetLinkMark(int link, bool up) {
    // The lock keeps storing the mark and handing over the picture together, so two threads that
    // mark links at the same time do not mix their steps.
    std::lock_guard lock(linkIconLock_);
    QLabel* icon = link == TradeLink ? widgets_.tradeLinkIcon : widgets_.pushLinkIcon;
    (link == TradeLink ? tradeMark_ : pushMark_).store(up ? 0 : 1);
    // The mark is already stored, so IsLinkUp is right even without an icon to paint.
    if (!icon)
        return;
    // Workers and the kit's thread mark links too; pictures are changed on the UI thread.
    UiThread::runOrPost(icon, [icon, up] {
        icon->setPixmap(linkPicture(up));
        ControlTag::setTag(icon, up ? 0 : 1);
    });
}

void TradeLinkSupervisor::LinkStateChanged(bool tradeLink, bool up) {
    if (up) {
        // The order watch has to hear that the trade link is back, because after a drop it refuses
        // to note new orders.
        if (tradeLink)
            orderFate_.LinkUp();
        else
            pushLinkUp_ = true;
        const QString text =
            tradeLink ? QStringLiteral("连接交易服务器成功") : QStringLiteral("连接主推服务器成功");
        workers_.WriteBothLogs(text, text);
        SetLinkMark(tradeLink ? TradeLink : PushLink, true);
        libraries_->LinkStateChanged(tradeLink, true);
        NotifyPluginOfLink(tradeLink, true);
        return;
    }
    // Drops are ignored during the login dialog and while the trade link is not usable. This holds
    // for the push link too: its drop starts no reconnect unless the trade link is in use.
    if (loginDialogShowing_ || tradeLinkState_ != LinkUsable)
        return;
    // The switcher replaces a link it moved to a new server: its old link's drop is expected.
    const bool switched = workers_.Switched(tradeLink);
    if (tradeLink) {
        // No answer comes now for an order on its way; nothing sends it again. A
        // switched link's successor is up already, so sends are not refused then.
        std::vector<OrderFateWatch::Order> unknown =
            switched ? orderFate_.TakeAll() : orderFate_.LinkDropped();
        // The report is posted, since this runs on the kit's thread and the hint line belongs to
        // the UI thread.
        if (!unknown.empty())
            QueueUnknownOrders(std::move(unknown), OrderFateWatch::Reason::LinkDropped);
    }
    // This return must come after the orders are taken and before the marks: the orders on the old
    // link are lost either way, but marking down now would show the successor as dropped and start
    // a reconnect.
    if (switched)
        return;
    if (!tradeLink)
        pushLinkUp_ = false;
    SetLinkMark(tradeLink ? TradeLink : PushLink, false);
    NotifyPluginOfLink(tradeLink, false);
    const QString text = tradeLink ? QStringLiteral("与交易服务器通信中断，正在尝试重连...")
                                   : QStringLiteral("与主推服务器通信中断，正在尝试重连...");
    lines_->ShowLinkMessage(0, TransText(text, '0'));
    // The server log gets the shorter text, without the note about reconnecting, and neither log
    // gets the translated one.
    workers_.WriteBothLogs(text, tradeLink ? QStringLiteral("与交易服务器通信中断")
                                           : QStringLiteral("与主推服务器通信中断"));
    libraries_->LinkStateChanged(tradeLink, false);
    lines_->PlaySlot(tradeLink ? ISoundManager::TradeDisConnect : ISoundManager::HQDisConnect);
    // The kit's thread must not wait here: the timer starts on the UI thread, with one
    // tick at once.
    UiThread::post(&window_, [this] { tmrReconnTimer(); });
}

// The workers

void TradeLinkSupervisor::WriteLog(int kind, const QString& text) {
    workers_.WriteLog(kind, text);
}

void TradeLinkSupervisor::EnqueueAnswer(const std::string& body, int functionNo, int returnCode) {
    workers_.EnqueueAnswer(body, functionNo, returnCode);
}

// The orders waiting for an answer

void TradeLinkSupervisor::OrderSent(int handle, const std::string& order, const OrderMatchKey& key,
                                    std::uint32_t sendingTick) {
    const QString text = QString::fromStdString(order);
    // One tick value serves both the note in the watch and the order built for the report when the
    // watch refuses it, so the two agree.
    const std::uint32_t now = ClockService::current().tickCount();
    // The link dropped between the send and this note: no answer can come.
    if (!orderFate_.Sent(handle, text, now, key, sendingTick))
        QueueUnknownOrders({{handle, text, now, key}}, OrderFateWatch::Reason::LinkDropped);
}

void TradeLinkSupervisor::TradeAnswerArrived(int handle) {
    orderFate_.Answered(handle, ClockService::current().tickCount());
}

void TradeLinkSupervisor::OrderNotSent(const std::string& order) {
    // The text is built before posting, so the posted call owns its copy and does not depend on
    // the caller's string.
    const QString text = OrderFateWatch::NotSentText(QString::fromStdString(order));
    // Only the lines are captured: the posted report may run after this part is gone.
    IMessageLines* lines = lines_;
    UiThread::post(&window_, [lines, text] { TellFate(*lines, text); });
}

void TradeLinkSupervisor::ReportOverdueOrders() {
    // This writes to the lines directly instead of posting as QueueUnknownOrders does, so it has
    // to be called on the UI thread.
    TellUnknown(*lines_,
                orderFate_.TakeOverdue(ClockService::current().tickCount(), orderAnswerTimeoutMs_),
                OrderFateWatch::Reason::NoAnswer);
}

void TradeLinkSupervisor::QueueUnknownOrders(std::vector<OrderFateWatch::Order> orders,
                                             OrderFateWatch::Reason reason) {
    // Only the lines are captured: the posted report may run after this part is gone.
    IMessageLines* lines = lines_;
    // The list is moved into the posted call, which then owns the orders; the caller's vector may
    // be gone by the time it runs.
    UiThread::post(&window_, [lines, orders = std::move(orders), reason] {
        TellUnknown(*lines, orders, reason);
    });
}

// The window's own work

void TradeLinkSupervisor::ShowReturnMessage(int kind, const QString& text) {
    // Only the workers that reconnect and switch the links report here.
    lines_->ShowLinkMessage(kind, text);
}

void TradeLinkSupervisor::NotifyPluginOfLink(bool tradeLink, bool up) {
    // The command carries no data: its code names the link and its flag the state, so a push drop
    // is PushLinkState with 0. Without a plug-in host nothing is sent.
    if (PluginHost* plugins = plugins_ ? plugins_->Host() : nullptr)
        plugins->SendCommand(
            nullptr, 0, tradeLink ? PluginCommand::TradeLinkState : PluginCommand::PushLinkState,
            up ? 1 : 0);
}

void TradeLinkSupervisor::tmrReconnTimer() {
    QTimer& timer = timers_.tmrReconn();
    // Stopped first so that no second tick can start while this one works or while events are
    // handled at the end. The timer runs on only if the tick asks for it.
    timer.stop();
    try {
        // Without a thread manager there is nobody to reconnect, and the timer stays stopped.
        TRCThreadManager* manager = ThreadManager();
        if (manager && ReconnectTimerWork::Tick(*manager, *this, login_->SiteList(),
                                                login_->GetSwitchSiteIndex()))
            timer.start();
    } catch (...) {
        // A failed tick waits for the next drop report.
    }
    QCoreApplication::processEvents();
}

void TradeLinkSupervisor::ShowLinkState(int link) {
    // The mark is read once, so the text and the message icon agree even if the link changes
    // meanwhile.
    const bool up = IsLinkUp(link);
    const bool trade = link == TradeLink;
    const QString text = trade ? (up ? QStringLiteral("交易站点[%1]通讯正常！")
                                     : QStringLiteral("交易站点[%1]通讯断开！"))
                               : (up ? QStringLiteral("主推站点[%1]通讯正常！")
                                     : QStringLiteral("主推站点[%1]通讯断开！"));
    MessageBoxService::current().show(
        &window_, text.arg(sites_.SiteName(link)),
        trade ? QStringLiteral("通讯状态信息") : QStringLiteral("通讯状态"), MessageButtons::Ok,
        up ? MessageIcon::Information : MessageIcon::Error);
}

bool TradeLinkSupervisor::TradeLinkUp() const {
    return IsLinkUp(TradeLink);
}

void TradeLinkSupervisor::InitQueryInput(QueryInput& input) const {
    // The whole input is replaced, so a caller must set its own fields after this call and before
    // SendQuery.
    input = session_.NewQuery();
}

void TradeLinkSupervisor::SendQuery(int function, const QueryInput& input) {
    TFuturesZ4Comm* comm = tradeComm_.get();
    // Only the object's presence is tested, not whether the link is usable. Without it the query
    // is dropped and the caller is not told.
    if (!comm)
        return;
    switch (function) {
    case ServerFunction::QueryFundFlow:
        comm->QueryFundFlow(input);
        break;
    case ServerFunction::QueryHolds:
        comm->QueryHolds(input);
        break;
    case ServerFunction::QueryEntrusts:
        comm->QueryEntrusts(input);
        break;
    case ServerFunction::QueryTrades:
        comm->QueryTrades(input);
        break;
    case ServerFunction::QueryFund:
        comm->QueryFund(input);
        break;
    // A function code outside the five above sends nothing; a new query needs its own case here.
    default:
        break;
    }
}
