/*
 * Moves links that are down to the servers a login site names. RequestSwitch stores the site and
 * queues one request; on the worker thread ProcessRequest asks the site, ApplyAnswer checks the
 * reply and SwitchLink handles the trade and push links separately. Window state is changed
 * through OnUiThread, while the network exchange stays on the worker. The actual connecting is
 * left to the link's reconnector, which learns of the move through the shared marks and a "New"
 * request. running_ admits one switch at a time and is released in EndAttempt.
 */
#include "TChangeLoginServerProessThread.h"

#include "CodecSettings.h"
#include "FixedText.h"
#include "ILinkServers.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "IServerSwitchHost.h"
#include "LinkReconnector.h"
#include "LoginSiteAnswer.h"
#include "LoginSiteEntry.h"
#include "LoginSiteExchange.h"
#include "LoginSiteProtocol.h"
#include "ServerSwitchMarks.h"
#include "TFuturesZ4Comm.h"
#include "TSiteAnswer.h"
#include "uTranslation.h"

namespace {

constexpr const char* kSwitchRequest = "ChangeLoginServer";
constexpr int kSendTimeoutMs = 1000;
constexpr int kReceiveTimeoutMs = 3000;

bool Blank(const std::string& text) {
    return FixedText::trim(text).empty();
}

// An answer part without an address or a port names no server to move to.
bool NamesServer(const QString& address, int port) {
    // Port 65535 still passes; 0 and 65536 do not.
    return !address.isEmpty() && port > 0 && port <= 0xFFFF;
}

} // namespace

TChangeLoginServerProessThread::SwitchSite
TChangeLoginServerProessThread::SwitchSite::FromEntry(const LoginSiteEntry& entry, int index) {
    SwitchSite site;
    site.host = FixedText::readTrimmed(entry.address);
    site.port = static_cast<std::uint16_t>(entry.port);
    site.name = QString::fromStdString(FixedText::read(entry.name));
    site.index = index;
    return site;
}

// Given no marks it makes its own, so marks_ can be dereferenced without a check; a reconnector
// sees a switch only when it was given the same marks object.
TChangeLoginServerProessThread::TChangeLoginServerProessThread(
    IReconnectLinks* links, IReconnectReport* report, ILinkServers* servers,
    IServerSwitchHost* switchHost, std::shared_ptr<ServerSwitchMarks> marks,
    LinkReconnector* tradeReconnector, LinkReconnector* pushReconnector)
    : links_(links), report_(report), servers_(servers), switchHost_(switchHost),
      marks_(marks ? std::move(marks) : std::make_shared<ServerSwitchMarks>()),
      tradeReconnector_(tradeReconnector), pushReconnector_(pushReconnector) {}

TChangeLoginServerProessThread::~TChangeLoginServerProessThread() {
    // Stopped here because by the time the base destructor runs, the lock, the site and the
    // ProcessRequest override are already gone.
    stop();
}

bool TChangeLoginServerProessThread::RequestSwitch(const SwitchSite& site) {
    {
        std::lock_guard guard(requestLock_);
        if (running_)
            return false;
        site_ = site;
        // Set before queueing: set afterwards, a quick worker could finish first and its reset
        // would be overwritten, leaving the switcher busy for good.
        running_ = true;
    }
    if (AddRequest(kSwitchRequest, false))
        return true;
    // Nothing was queued, so no EndAttempt will come to release the flag.
    std::lock_guard guard(requestLock_);
    running_ = false;
    return false;
}

bool TChangeLoginServerProessThread::IsBusy() const {
    std::lock_guard guard(requestLock_);
    return running_;
}

bool TChangeLoginServerProessThread::TradeSwitched() const {
    return marks_->tradeSwitched;
}

bool TChangeLoginServerProessThread::PushSwitched() const {
    return marks_->pushSwitched;
}

TChangeLoginServerProessThread::SwitchSite TChangeLoginServerProessThread::Site() const {
    // Returns a copy, so the worker uses the site without holding the lock during the exchange.
    std::lock_guard guard(requestLock_);
    return site_;
}

std::optional<std::string> TChangeLoginServerProessThread::AskSite(const SwitchSite& site,
                                                                   const std::string& request) {
    const auto message = LoginSiteProtocol::buildRequest(LoginSiteProtocol::kServerQuery, request,
                                                         CodecSettings::scrambler());
    if (!message)
        return std::nullopt;
    LoginSiteExchange exchange(kSendTimeoutMs, kReceiveTimeoutMs);
    // Half an answer is never decompressed: a cut block gives no usable servers.
    if (exchange.run(site.host, site.port, *message, true) != LoginSiteExchange::Status::Answered)
        return std::nullopt;
    return LoginSiteAnswer::decompress(exchange.body(), LoginSiteProtocol::kSwitchAnswerRoom);
}

void TChangeLoginServerProessThread::ProcessRequest(const std::string& request) {
    if (request != kSwitchRequest)
        return;
    bool done = false;
    try {
        // Marks of an earlier switch go first; left set, they would keep the reconnectors refusing
        // plain requests although this switch may move nothing.
        marks_->tradeSwitched = false;
        marks_->pushSwitched = false;
        if (HasHost()) {
            const SwitchSite site = Site();
            const ServerLogIdentity who = switchHost_->SiteIdentity();
            const std::optional<std::string> answer =
                AskSite(site, LoginSiteProtocol::serverQueryText(who.clientId, who.fundAccount,
                                                                 who.version));
            done = answer && ApplyAnswer(*answer, site);
        }
    } catch (...) {
        // An exception becomes a failed attempt, so EndAttempt still runs and later switches are
        // not refused.
        done = false;
    }
    EndAttempt(done);
}

// True means the attempt needs no failure message, not that a link moved; a blank answer also ends
// this way, silently.
bool TChangeLoginServerProessThread::ApplyAnswer(const std::string& decompressed,
                                                 const SwitchSite& site) {
    if (Blank(decompressed))
        return true;
    const ScramblerKeys& keys = CodecSettings::scrambler();
    // A refusal carries no servers: moving the links to it would leave them nowhere.
    if (LoginSiteAnswer::checkVersionGate(decompressed, keys).verdict !=
        LoginSiteAnswer::VersionGate::Verdict::GoOn)
        return false;
    const TSiteAnswer answer = TSiteAnswer::fromFields(LoginSiteAnswer::fields(decompressed, keys));
    // Each half of the answer is judged alone: a trade address with port 0 beside a complete push
    // server moves just the push link.
    const bool tradeNamed = NamesServer(answer.tradeAddress, answer.tradePort);
    const bool pushNamed = NamesServer(answer.pushAddress, answer.pushPort);
    if (!tradeNamed && !pushNamed)
        return false;
    const bool tradeMoved =
        tradeNamed && SwitchLink(IReconnectLinks::TradeLink, answer.tradeSiteName,
                                 answer.tradeAddress, answer.tradePort);
    const bool pushMoved = pushNamed && SwitchLink(IReconnectLinks::PushLink, answer.pushSiteName,
                                                   answer.pushAddress, answer.pushPort);
    // Runs even when neither link moved, for instance because both are up: the site is still
    // recorded as the chosen one.
    if (!OnUiThread([&] {
            switchHost_->StartReconnectTimer();
            switchHost_->SetSiteCaption(site.name);
            switchHost_->WriteLoginServerIndex(site.index);
        }))
        return false;
    // Reported once a link has its new server; the reconnector may still be connecting at that
    // point.
    if (tradeMoved || pushMoved) {
        const QString text = QStringLiteral("切换服务器完成！");
        OnUiThread([&] {
            report_->ShowReturnMessage(1, TransText(text, '0'));
            report_->WriteLog(0, text);
        });
    }
    return true;
}

// True when the link was given the new server, false when it was left as it was.
bool TChangeLoginServerProessThread::SwitchLink(int link, const QString& name,
                                                const QString& address, int port) {
    const bool trade = link == IReconnectLinks::TradeLink;
    ILinkServers::Server current;
    if (!OnUiThread([&] { current = servers_->CurrentServer(link); }))
        return false;
    // A differing name alone moves nothing. With the same address, port 7001 against a current
    // 7001 stays, while 7002 moves the link if it is down.
    if ((address == current.address.trimmed() && port == current.port) || links_->IsLinkUp(link))
        return false;
    // Set before the link is touched, so that from here on the reconnector ignores plain requests,
    // which were meant for the old server.
    marks_->Of(link) = true;
    const bool moved = OnUiThread([&] {
        if (!trade)
            switchHost_->ClearPushLinkFlag();
        report_->SetLinkIcon(link, false);
        servers_->SetServer(link, {name, address, port});
        TFuturesZ4Comm* object = trade ? links_->TradeLinkObject() : links_->PushLinkObject();
        // The new server is already stored, so this still counts as moved; the reconnector checks
        // for a null object itself.
        if (!object)
            return;
        const LinkEndpoint endpoint = servers_->Endpoint(link);
        const LinkProxy proxy = servers_->ProxySettings();
        if (trade) {
            object->ConfigureTrade(endpoint, proxy);
            object->NewTradeLink();
        } else {
            object->ConfigurePush(endpoint, proxy);
            object->NewPushLink();
        }
    });
    if (!moved)
        return false;
    const QString text = trade ? QStringLiteral("正在尝试切换交易服务器...")
                               : QStringLiteral("正在尝试切换主推服务器...");
    OnUiThread([&] {
        report_->ShowReturnMessage(0, TransText(text, '0'));
        report_->WriteLog(0, text);
    });
    // Queued last, after the server and the link are replaced. The texts must equal "New" plus the
    // reconnector's plain request, as it drops any other.
    if (LinkReconnector* reconnector = trade ? tradeReconnector_ : pushReconnector_)
        reconnector->RequestReconnect(trade ? "NewTrade" : "NewHQ");
    return true;
}

void TChangeLoginServerProessThread::EndAttempt(bool done) {
    {
        // Held just for the flag: keeping it across the OnUiThread call below could deadlock with
        // a UI thread waiting in IsBusy or RequestSwitch.
        std::lock_guard guard(requestLock_);
        running_ = false;
    }
    // Without its roles there is no report_ to rely on, so such a failure ends silently.
    if (done || !HasHost())
        return;
    OnUiThread([this] {
        report_->ShowReturnMessage(0, TransText(QStringLiteral("切换服务器失败!"), '0'));
        report_->WriteLog(0, QStringLiteral("切换服务器失败！"));
    });
}
