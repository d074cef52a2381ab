/*
 * Takes the place of the main window for the reconnect code: most actions do no real work but
 * append one line of text to a shared call log, which a test reads through Calls or searches with
 * Called. Link marks and servers are also kept as state, so a value set through one method is read
 * back through another. Log, marks, servers and the thread flag share one mutex, which each
 * accessor takes for itself and releases before calling another that locks.
 */
#include "FakeReconnectHost.h"

#include <algorithm>

#include <QCoreApplication>
#include <QThread>

#include "EventPump.h"

namespace {

std::string LinkName(int link) {
    return link == IReconnectLinks::TradeLink ? "trade" : "push";
}

} // namespace

FakeReconnectHost::FakeReconnectHost() {
    servers_[TradeLink] = {QStringLiteral("old trade"), QStringLiteral("127.0.0.1"), 1};
    servers_[PushLink] = {QStringLiteral("old push"), QStringLiteral("127.0.0.1"), 2};
}

void FakeReconnectHost::Note(const std::string& call, bool windowWork) {
    // Without an application object there is no UI thread to compare with, so nothing counts as
    // off it.
    const bool offUi = windowWork && QCoreApplication::instance() &&
                       QThread::currentThread() != QCoreApplication::instance()->thread();
    std::lock_guard guard(stateLock_);
    calls_.push_back(call);
    // The flag is sticky: one window call from another thread keeps it true for the object's
    // lifetime.
    offUiThread_ = offUiThread_ || offUi;
}

bool FakeReconnectHost::IsLinkUp(int link) const {
    std::lock_guard guard(stateLock_);
    // at() throws std::out_of_range for anything but 0 and 1; a negative link becomes a huge index
    // and throws too.
    return linkUp_.at(static_cast<std::size_t>(link));
}

void FakeReconnectHost::SetLinkMark(int link, bool up) {
    std::lock_guard guard(stateLock_);
    linkUp_.at(static_cast<std::size_t>(link)) = up;
}

void FakeReconnectHost::SubscribeAccountPushes() {
    // Passing false lets this call come from any thread without setting the flag.
    Note("SubscribeAccountPushes", false);
}

ILinkServers::Server FakeReconnectHost::CurrentServer(int link) const {
    std::lock_guard guard(stateLock_);
    return servers_.at(static_cast<std::size_t>(link));
}

void FakeReconnectHost::SetServer(int link, const Server& server) {
    {
        // The lock must end with this block, because Note takes the same non-recursive mutex and
        // would deadlock.
        std::lock_guard guard(stateLock_);
        servers_.at(static_cast<std::size_t>(link)) = server;
    }
    Note("SetServer " + LinkName(link) + " " + server.name.toStdString() + " " +
         server.address.toStdString() + ":" + std::to_string(server.port));
}

LinkEndpoint FakeReconnectHost::Endpoint(int link) const {
    // One copy taken under the lock keeps address and port from the same server, even if SetServer
    // runs meanwhile.
    const Server server = CurrentServer(link);
    LinkEndpoint endpoint;
    endpoint.server = server.address.toStdString();
    endpoint.port = static_cast<std::uint16_t>(server.port);
    endpoint.fundAccount = fundAccount;
    return endpoint;
}

void FakeReconnectHost::SetLinkIcon(int link, bool up) {
    // The mark changes before the call is logged, so whoever waits for the log entry finds the new
    // mark.
    SetLinkMark(link, up);
    Note("SetLinkIcon " + LinkName(link) + (up ? " up" : " down"));
}

void FakeReconnectHost::SetTradeLinkState(int state) {
    Note("SetTradeLinkState " + std::to_string(state));
}

void FakeReconnectHost::ClearPushLinkFlag() {
    Note("ClearPushLinkFlag");
}

void FakeReconnectHost::ShowReturnMessage(int kind, const QString& text) {
    Note("ShowReturnMessage " + std::to_string(kind) + " " + text.toStdString());
}

void FakeReconnectHost::WriteLog(int kind, const QString& text) {
    Note("WriteLog " + std::to_string(kind) + " " + text.toStdString());
}

void FakeReconnectHost::StartReconnectTimer() {
    Note("StartReconnectTimer");
}

void FakeReconnectHost::SetSiteCaption(const QString& siteName) {
    Note("SetSiteCaption " + siteName.toStdString());
}

void FakeReconnectHost::WriteLoginServerIndex(int siteIndex) {
    Note("WriteLoginServerIndex " + std::to_string(siteIndex));
}

void FakeReconnectHost::RefreshConnectPopup() {
    Note("RefreshConnectPopup");
}

void FakeReconnectHost::btnRefreshClick() {
    Note("btnRefreshClick");
}

void FakeReconnectHost::ResubscribeQuotes() {
    Note("ResubscribeQuotes");
}

std::vector<std::string> FakeReconnectHost::PushAccounts() const {
    return pushAccounts;
}

std::vector<std::string> FakeReconnectHost::Calls() const {
    std::lock_guard guard(stateLock_);
    return calls_;
}

bool FakeReconnectHost::Called(const std::string& call) const {
    const std::vector<std::string> calls = Calls();
    // The whole text must match: "SetLinkIcon trade" does not find "SetLinkIcon trade up".
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool FakeReconnectHost::WaitUntil(const std::function<bool()>& condition, int timeoutMs) const {
    // stateLock_ is not held here, so the condition may itself use Called or IsLinkUp.
    return pumpEventsUntil(condition, timeoutMs);
}

bool FakeReconnectHost::WindowWorkOffUiThread() const {
    std::lock_guard guard(stateLock_);
    return offUiThread_;
}
