/*
 * Answers the reconnectors, the receiving thread and the workers from state that other window
 * parts own. Each role stores references or pointers and copies none of those parts, so the parts
 * must stay alive while the roles are in use. The pointers are filled by AttachLogin or
 * AttachParts, and methods that use them untested may run only after that. Raw messages go out
 * through ReceiveTargets and ReceiveForwarding; decoded records come back through WorkerHandOver
 * to the quote pages, the order road and the outside libraries. Where a method takes a link
 * number, TradeLink picks the trade side and another value the push side.
 */
#include "TradeLinkRoles.h"

#include "AccountSession.h"
#include "ClockService.h"
#include "EntrustPlugins.h"
#include "FixedText.h"
#include "IOutsideLibraries.h"
#include "IOutsideReceiver.h"
#include "LinkWorkers.h"
#include "MainLoginHost.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "MainWindowTimers.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "PluginHost.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TProcessRecvData.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"

// Sites -----------------------------------------------------------------------------

QString LinkSites::SiteName(int link) const {
    return link == TradeLinkSupervisor::TradeLink ? tradeSiteName_ : pushSiteName_;
}

void LinkSites::SetSiteNames(const QString& trade, const QString& push) {
    tradeSiteName_ = trade;
    pushSiteName_ = push;
}

ILinkServers::Server LinkSites::CurrentServer(int link) const {
    const bool trade = link == TradeLinkSupervisor::TradeLink;
    Server server;
    // Blanks around the stored text are cut so that they do not become part of the host address.
    server.address =
        QString::fromStdString(
            session_.OperatorText(trade ? OperatorField::TradeServer : OperatorField::PushServer))
            .trimmed();
    server.port = trade ? session_.TradePort() : session_.PushPort();
    server.name = trade ? tradeSiteName_ : pushSiteName_;
    return server;
}

void LinkSites::SetServer(int link, const Server& server) {
    const bool trade = link == TradeLinkSupervisor::TradeLink;
    session_.SetOperatorText(trade ? OperatorField::TradeServer : OperatorField::PushServer,
                             server.address.toStdString());
    // The port is narrowed to a signed 16-bit value: 40000 is stored as -25536, and a reader gets
    // it back by going through an unsigned 16-bit type.
    TROperator& record = session_.Operator().record();
    (trade ? record.TradeServerPort : record.PushServerPort) =
        static_cast<std::int16_t>(server.port);
    (trade ? tradeSiteName_ : pushSiteName_) = server.name;
}

// The session fills both roles the endpoint is built from, so it is passed twice. The endpoint is
// built at each call and therefore follows an earlier SetServer.
LinkEndpoint LinkSites::Endpoint(int link) const {
    return link == TradeLinkSupervisor::TradeLink ? LinkEndpoint::TradeOf(session_, session_)
                                                  : LinkEndpoint::PushOf(session_, session_);
}

// The result is a copy in standard types: a later change of the login part's settings reaches a
// link only when this is called again and the link configured anew.
LinkProxy LinkSites::ProxySettings() const {
    const TProxyInfo& settings = login_->ProxyInfo();
    LinkProxy proxy;
    proxy.use = settings.useProxy;
    proxy.type = settings.type;
    proxy.address = settings.address.toStdString();
    proxy.port = static_cast<std::uint16_t>(settings.port);
    proxy.authenticate = settings.userCheck;
    proxy.userName = settings.userName.toStdString();
    proxy.password = settings.password.toStdString();
    return proxy;
}

ServerLogIdentity LinkSites::SiteIdentity() const {
    return login_->ServerLogIdentityNow();
}

void LinkSites::ClearPushLinkFlag() {
    links_.ClearPushLinkFlag();
}

// Starting a QTimer that already runs restarts its interval; it does not add a second tick.
void LinkSites::StartReconnectTimer() {
    timers_.tmrReconn().start();
}

void LinkSites::SetSiteCaption(const QString& siteName) {
    widgets_.status->SetSiteName(siteName);
}

void LinkSites::WriteLoginServerIndex(int siteIndex) {
    login_->WriteLoginServerIndex(siteIndex);
}

// Restore ---------------------------------------------------------------------------

void LinkRestore::AddPushAccount(const QString& entry) {
    pushAccounts_ << entry;
}

// Account 10001 at branch 12 becomes "10001;12". There is no check for duplicates, so a second
// call without ClearPushAccounts in between lists the account twice.
void LinkRestore::AddOwnPushAccount() {
    AddPushAccount(QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)) +
                   QLatin1Char(';') +
                   QString::fromStdString(session_.OperatorText(OperatorField::BranchNo)));
}

void LinkRestore::ClearPushAccounts() {
    pushAccounts_.clear();
}

std::vector<std::string> LinkRestore::PushAccounts() const {
    std::vector<std::string> accounts;
    for (const QString& entry : pushAccounts_)
        accounts.push_back(entry.toStdString());
    return accounts;
}

// The supervisor's link mark decides: with the trade link marked down the pages are left as they
// are.
void LinkRestore::btnRefreshClick() {
    if (links_.IsLinkUp(TradeLinkSupervisor::TradeLink))
        widgets_.tradePages->mnuFlashClick(false);
}

void LinkRestore::SetTradeLinkState(int state) {
    links_.SetTradeLinkState(state);
}

void LinkRestore::RefreshConnectPopup() {
    login_->pmConnectPopup(nullptr);
}

void LinkRestore::SubscribeAccountPushes() {
    // Also on the push reconnector's thread: the account is read under the operator lock.
    TFuturesZ4Comm* push = links_.PushComm();
    // Without a push link there is nothing to subscribe on, and the call ends without a report.
    if (!push)
        return;
    const std::string account = FixedText::trim(session_.OperatorText(OperatorField::FundAccount));
    const std::string branch = session_.OperatorText(OperatorField::BranchNo);
    push->SubscribeTradeReturns(account, branch);
    // System messages are subscribed for three pairs, the other pushes for the login's own pair
    // only. Account 10001 at branch 12 gives ("10001", "12"), ("0", "12") and ("0", "0").
    push->SubscribeSystemMessages(account, branch);
    push->SubscribeSystemMessages("0", branch);
    push->SubscribeSystemMessages("0", "0");
    push->SubscribeConditionPushes(account, branch);
}

void LinkRestore::ResubscribeQuotes() {
    quotes_->ResubscribeVisibleQuotes();
}

// Receiving ------------------------------------------------------------------------

ReceiveModes ReceiveTargets::Modes() const {
    ReceiveModes modes;
    // Before the parts are attached the result keeps the defaults of ReceiveModes, so asking early
    // is allowed.
    if (plugins_) {
        modes.entrustPluginLoaded = plugins_->HasModule();
        modes.generalMode = plugins_->GeneralMode();
        modes.agentMode = plugins_->AgentMode();
    }
    // The outside receiver comes last and gets the same object, with the plug-in's modes already
    // filled in.
    if (outside_)
        outside_->AddReceiveModes(modes);
    return modes;
}

void ReceiveTargets::CheckServerLog(const std::string& body, int functionNo, int returnCode) {
    workers_.CheckServerLog(body, functionNo, returnCode);
}

void ReceiveTargets::QueryFund() {
    // The posted call holds the widgets and not this object, so it is the widgets that must still
    // exist when it runs.
    const MainWidgets& widgets = widgets_;
    UiThread::post(&window_, [&widgets] { widgets.tradePages->QueryFund(); });
}

// Text that is no whole number, or one beyond the int range, gives 0: "00123" yields 123, while
// "A123" and "3000000000" yield 0. Callers must take 0 as "no number".
int ReceiveTargets::FundAccountNumber() const {
    bool ok = false;
    const int number =
        QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)).toInt(&ok);
    return ok ? number : 0;
}

void ReceiveTargets::EnqueueQuote(const void* data, int length, QueueKind kind) {
    workers_.EnqueueQuote(data, length, kind);
}

void ReceiveTargets::EnqueueBack(const void* data, int length, QueueKind kind) {
    workers_.EnqueueBack(data, length, kind);
}

void ReceiveTargets::AppendSystemMessage(const QString& entry) {
    lines_->AppendSystemMessage(entry);
}

// The tick is read on arrival, from the same clock the supervisor uses when it notes a sent order,
// so the watch can compare the two.
void ReceiveTargets::OrderStatusPushed(std::int32_t entrustNo, const OrderMatchKey& key,
                                       char status) {
    orderFate_.StatusPushed(entrustNo, key, ClockService::current().tickCount(), status);
}

// Forwarding ------------------------------------------------------------------------

void ReceiveForwarding::ForwardToEntrustPlugin(const void* data, int length, int code, int flag) {
    // The message is dropped when no plug-in host is there. The cast only meets SendCommand's
    // parameter type; the buffer still belongs to the receiver.
    if (PluginHost* plugins = plugins_ ? plugins_->Host() : nullptr)
        plugins->SendCommand(const_cast<void*>(data), length, code, flag);
}

// Unlike the plug-in above, the outside receiver is not tested for null, so AttachParts must come
// before the first message.
void ReceiveForwarding::ForwardToClientCondition(const void* data, int length, int kind) {
    outside_->ForwardToClientCondition(data, length, kind);
}

void ReceiveForwarding::ServerConditionAnswer(const void* body, int length, int functionNo,
                                              int returnCode) {
    outside_->ServerConditionAnswer(body, length, functionNo, returnCode);
}

void ReceiveForwarding::SendToOutside(OutsideLibrary library, const void* data, int length,
                                      int code, int flag) {
    outside_->SendToOutside(library, data, length, code, flag);
}

// Hand-over -------------------------------------------------------------------------

void WorkerHandOver::AttachParts(const Parts& parts) {
    quotes_ = &parts.quotes;
    orders_ = &parts.orders;
    plugins_ = &parts.plugins;
    outside_ = &parts.outside;
    libraries_ = &parts.libraries;
}

void WorkerHandOver::ApplyQuote(const THqData& record) {
    quotes_->QuoteArrived(record);
    libraries_->ForwardQuote(record);
}

// The plug-in gets what the quote pages return for the record, not the raw record, so the pages
// must take the quote first.
void WorkerHandOver::ApplyArbitQuote(const TArbitHqData& record) {
    plugins_->ForwardCombinationQuote(quotes_->ArbitQuoteArrived(record));
}

// The libraries are told after the order road has applied the return, so what they look up then
// already includes it. ApplyTradeBack keeps the same order.
void WorkerHandOver::ApplyEntrustBack(const TEntrustBackData& record, const QString& time) {
    orders_->ApplyEntrustBack(record, time);
    libraries_->ReturnProcessed();
}

void WorkerHandOver::ApplyTradeBack(const TTradeBackData& record, const QString& time) {
    orders_->ApplyTradeBack(record, time);
    libraries_->ReturnProcessed();
}

void WorkerHandOver::ApplyConditionPush(const TConditionPushData& record) {
    outside_->ApplyConditionPush(record);
}

void WorkerHandOver::DispatchAnswer(int functionNo, int returnCode, const QString& time,
                                    TBizUnpacker& reader) {
    TProcessRecvData::DispatchAnswer(links_.Answers(), functionNo, returnCode, time.toStdString(),
                                     reader);
}
