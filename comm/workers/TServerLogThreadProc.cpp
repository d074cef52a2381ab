/*
 * Turns failed order answers and other event texts into reports and sends them to one login site
 * from the worker thread. CheckAnswer extracts the text on the caller's thread and queues it;
 * ProcessHead later adds the identity, builds the message and sends it. The site is shared under
 * its own lock and, once set, stays fixed. A report that comes up while no site is known is
 * dropped.
 */
#include "TServerLogThreadProc.h"

#include <algorithm>
#include <cstring>

#include "BizPacket.h"
#include "CodecSettings.h"
#include "LoginSiteExchange.h"
#include "LoginSiteProtocol.h"
#include "ServerFunctions.h"

namespace {

// Failures of other functions are not reported.
constexpr int kReportedFunctions[] = {ServerFunction::PlaceEntrust, ServerFunction::GroupEntrust,
                                      ServerFunction::BatchEntrust,
                                      ServerFunction::PlaceArbitEntrust};

} // namespace

TServerLogThreadProc::TServerLogThreadProc(SiteSource siteSource, IdentitySource identitySource)
    : siteSource_(std::move(siteSource)), identitySource_(std::move(identitySource)) {}

TServerLogThreadProc::~TServerLogThreadProc() {
    stop();
}

void TServerLogThreadProc::SetCurrentSite() {
    // The source is called before the lock is taken, so foreign code never runs under it. If it
    // gives nothing, the site stays unset and a later call can try again.
    std::optional<ServerLogSite> site = siteSource_ ? siteSource_() : std::nullopt;
    std::lock_guard guard(siteLock_);
    if (!site_)
        site_ = std::move(site);
}

bool TServerLogThreadProc::HasSite() const {
    std::lock_guard guard(siteLock_);
    return site_.has_value();
}

std::optional<ServerLogSite> TServerLogThreadProc::Site() const {
    std::lock_guard guard(siteLock_);
    return site_;
}

bool TServerLogThreadProc::AddServerLog(const std::string& utf8Text) {
    // The extra byte is the terminating NUL, so even an empty text is queued with length 1.
    return Enqueue(utf8Text.c_str(), static_cast<int>(utf8Text.size() + 1), QueueKind::Request);
}

std::optional<std::string> TServerLogThreadProc::FailedOrderText(const void* body, int length,
                                                                 int functionNo, int returnCode) {
    if (returnCode == 0 || length < 0 ||
        std::find(std::begin(kReportedFunctions), std::end(kReportedFunctions), functionNo) ==
            std::end(kReportedFunctions))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(length);
    // An absent or zero-length body becomes an empty string, so the reader never gets a null
    // pointer.
    const char* bytes = size > 0 && body ? static_cast<const char*>(body) : "";
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(bytes, size);
    try {
        reader->Open(bytes, size);
    } catch (const EBizPacketError&) {
        // A body that cannot be read as a packet gives no report, even though the return code says
        // failure.
        return std::nullopt;
    }
    // Reader texts are UTF-8 already.
    auto field = [&](const char* name) {
        TBizField* found = reader->GetField(std::string_view(name));
        // A missing field reads as empty text, so the report is still made without its number or
        // message.
        return found ? found->AsString() : std::string();
    };
    std::string text = "委托失败[功能号:" + std::to_string(functionNo) +
                       "][错误号:" + field("error_no") + "]" + field("error_info");
    // Line breaks inside the server's message are removed to keep the report on one line. Erasing
    // single bytes is harmless in UTF-8, where these values never occur inside a longer character.
    std::erase(text, '\n');
    std::erase(text, '\r');
    return text;
}

void TServerLogThreadProc::CheckAnswer(const void* body, int length, int functionNo,
                                       int returnCode) {
    const std::optional<std::string> text = FailedOrderText(body, length, functionNo, returnCode);
    if (!text)
        return;
    // The site is looked up only when there is a failure to report. Two threads may both get past
    // this check; SetCurrentSite tests again under the lock, and the first site stays.
    if (!HasSite())
        SetCurrentSite();
    AddServerLog(*text);
}

std::optional<std::string> TServerLogThreadProc::BuildReport(const ServerLogIdentity& identity,
                                                             const std::string& utf8Text) {
    const std::string text = LoginSiteProtocol::eventReportText(
        identity.clientId, identity.fundAccount, identity.version, utf8Text);
    return LoginSiteProtocol::buildRequest(LoginSiteProtocol::kEventReport, text,
                                           CodecSettings::scrambler());
}

void TServerLogThreadProc::ProcessHead(const TQueueNode& node) {
    // A copy, so the lock is not held during the network exchange.
    const std::optional<ServerLogSite> site = Site();
    if (!site || !node.data)
        return;
    const std::string text(node.data.get(),
                           strnlen(node.data.get(), static_cast<std::size_t>(node.length)));
    // The identity is asked for at sending time, on the worker thread, so a report carries the
    // values current then, not those at queueing.
    const std::optional<std::string> message =
        BuildReport(identitySource_ ? identitySource_() : ServerLogIdentity{}, text);
    if (!message)
        return;
    // Sent as ordinary data: an urgent-data send would lose its last byte to a normal reader.
    LoginSiteExchange exchange(1000, 3000);
    exchange.run(site->host, site->port, *message, false, 0);
}
