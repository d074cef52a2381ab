/*
 * Keeps the trade and the push connection, each in a slot with its configuration, events object
 * and last message, and sends the program's requests over them. A link is configured, then
 * created, then connected. A request hands its packing routine to Send, which fills a message from
 * the session's head and passes it to Transmit. Asynchronous answers come back through TCallback;
 * for the others Wait blocks the caller, and the answer is shown as a refusal, handed to Dispatch
 * or read by the caller. slotLock_ guards the slots' connections and last messages, while the kit
 * is called on references taken out under it.
 */
#include "TFuturesZ4Comm.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ContractQuoteRecord.h"
#include "EsbTags.h"
#include "FixedText.h"
#include "GbkText.h"
#include "LinkSide.h"
#include "ServerFunctions.h"
#include "TCallback.h"
#include "TPreParePack.h"
#include "TProcessRecvData.h"
#include "WindowMessageIds.h"

namespace {

// UTF-8 like the packet layer's texts; they become QString only where they are shown.
constexpr const char* kNotForwarded = "请求不能成功转发！";
constexpr const char* kSystemError = "系统错误.";

// Fixed for the life of the process and the same in both login names.
std::string MainThreadId() {
    // On Linux the process id is also the thread id of the main thread, so this value holds
    // whichever thread asks first.
    static const std::string id = std::to_string(static_cast<long>(getpid()));
    return id;
}

// A packer per thread and format, kept for the next request: a new one allocates its
// fields and buffer every time, a good part of the cost of a small request. Every
// packing routine of the common road begins with BeginPack, which resets it whole.
TBizPacker* threadPacker(TBizFormat format) {
    // Being thread_local, the packers need no lock. The thread keeps ownership: a caller must not
    // delete the pointer or hand it to another thread, and a packing routine must not start
    // another request of the same format, which would reset the packer under it.
    thread_local std::unique_ptr<TBizPacker> packers[2];
    std::unique_ptr<TBizPacker>& packer = packers[format == TBizFormat::Format2 ? 1 : 0];
    if (!packer)
        packer = CreateBizPacker(format);
    return packer.get();
}

// Null for a number outside 0 to 2; Configure then writes no proxy type.
const char* ProxyTypeName(int type) {
    switch (type) {
    case 0:
        return "socks4";
    case 1:
        return "socks5";
    case 2:
        return "http";
    default:
        return nullptr;
    }
}

// Posts the next start-up step once, however the send ends.
class StartupStepGuard {
public:
    explicit StartupStepGuard(IWindowMessages& messages) : messages_(messages) {}
    // The tag is read here, when the send is over, and not when the guard was made.
    ~StartupStepGuard() { messages_.PostToMainWindow(MsgLoginStep, messages_.MessageTag(), 0); }
    StartupStepGuard(const StartupStepGuard&) = delete;
    StartupStepGuard& operator=(const StartupStepGuard&) = delete;

private:
    IWindowMessages& messages_;
};

} // namespace

// Prepares both slots but creates no connection. Until NewTradeLink or NewPushLink has run, sends
// on that slot return -1 and connecting fails.
TFuturesZ4Comm::TFuturesZ4Comm(const LinkSide& side) : side_(side) {
    trade_.events = std::make_unique<TCallback>(side);
    trade_.config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    push_.events = std::make_unique<TCallback>(side);
    push_.config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
}

TFuturesZ4Comm::~TFuturesZ4Comm() {
    // Connections go before the events objects they call.
    for (Slot* slot : {&trade_, &push_}) {
        // The connection is taken out under the lock but closed after it is released. A close
        // event reaches TCallback, which asks for the trade link and so takes slotLock_ itself;
        // closing under the lock could leave the two waiting for each other.
        Z4Ptr<IConnectionInterface> connection;
        {
            std::lock_guard lock(slotLock_);
            connection = std::move(slot->connection);
            slot->lastMessage.reset();
        }
        if (connection) {
            connection->CloseLink();
        }
    }
}

// Fund account 1001 in process 4321 gives "1001_H_4321".
std::string TFuturesZ4Comm::TradeLoginName(const std::string& fundAccount) {
    return fundAccount + "_H_" + MainThreadId();
}

// Puts the station text between the two parts the trade name also has: account 1001, station text
// S and process 4321 give "1001_H_S_4321".
std::string TFuturesZ4Comm::PushLoginName(const std::string& fundAccount,
                                          const std::string& macAddress) {
    return fundAccount + "_H_" + macAddress + "_" + MainThreadId();
}

// Rewrites the slot's configuration object in place, and NewLink passes that same object to the
// kit. Run it before the link is created.
void TFuturesZ4Comm::Configure(Slot& slot, const LinkEndpoint& endpoint, const LinkProxy& proxy,
                               const std::string& loginName) {
    IConfigInterface& config = *slot.config.get();
    // Entries of an earlier configuration that this one leaves out must not linger.
    config.RemoveSection("safe");
    config.RemoveSection("proxy");
    // The z4sdk section was not removed above, since each of its entries is written anew here.
    // Server text "front" with port 9000 becomes "front:9000".
    const std::string servers = endpoint.server + ":" + std::to_string(endpoint.port);
    config.SetTextValue("z4sdk", "servers", servers.c_str());
    config.SetTextValue("z4sdk", "login_name", loginName.c_str());
    config.SetIntValue("z4sdk", "lang", 1033);
    config.SetIntValue("z4sdk", "send_queue_size", 1000);
    config.SetTextValue("z4sdk", "heartbeat_time", "30");
    config.SetTextValue("safe", "safe_level", endpoint.safeLevel.c_str());
    // A level other than these two writes just its name, without password or certificate.
    if (endpoint.safeLevel == "pwd") {
        config.SetTextValue("safe", "comm_pwd", endpoint.commPwd.c_str());
    } else if (endpoint.safeLevel == "ssl") {
        config.SetTextValue("safe", "cert_file", endpoint.certFile.c_str());
        config.SetTextValue("safe", "cert_pwd", endpoint.certPwd.c_str());
    }
    if (proxy.use) {
        // An unknown type leaves this one entry out; address and port are written all the same.
        if (const char* type = ProxyTypeName(proxy.type)) {
            config.SetTextValue("proxy", "proxy_type", type);
        }
        config.SetTextValue("proxy", "ip", proxy.address.c_str());
        config.SetIntValue("proxy", "port", proxy.port);
        // User name and password go in only on request. The section was removed above, so those of
        // an earlier configuration are gone when this is off.
        if (proxy.authenticate) {
            config.SetTextValue("proxy", "user_name", proxy.userName.c_str());
            config.SetTextValue("proxy", "password", proxy.password.c_str());
        }
    }
}

void TFuturesZ4Comm::ConfigureTrade(const LinkEndpoint& trade, const LinkProxy& proxy) {
    Configure(trade_, trade, proxy, TradeLoginName(trade.fundAccount));
}

void TFuturesZ4Comm::ConfigurePush(const LinkEndpoint& push, const LinkProxy& proxy) {
    const std::string loginName = PushLoginName(
        push.fundAccount, side_.answers.session->OperatorText(OperatorField::LocalStation));
    Configure(push_, push, proxy, loginName);
    // Kept in the session record because TCallback must put the same name into its answer to the
    // push server's check.
    side_.answers.session->SetOperatorText(OperatorField::PushLoginName, loginName);
}

// Replaces the slot's connection in three steps: take the old one out, close it, put the new one
// in. In between the slot is empty, and a request sent then gets the handle -1. The new connection
// has no events object until Connect registers it.
void TFuturesZ4Comm::NewLink(SlotId id) {
    Slot& slot = SlotOf(id);
    Z4Ptr<IConnectionInterface> previous;
    {
        std::lock_guard lock(slotLock_);
        previous = std::move(slot.connection);
    }
    if (previous) {
        // Outside the lock for the same reason as in the destructor: closing may raise an event
        // that asks for the trade link.
        previous->CloseLink();
        previous.reset();
    }
    auto created = Z4Ptr<IConnectionInterface>::adopt(NewConnection(slot.config.get()));
    // Covers only the moment the new connection becomes visible, so its creation does not hold up
    // other threads.
    std::lock_guard lock(slotLock_);
    slot.connection = std::move(created);
}

void TFuturesZ4Comm::NewTradeLink() {
    NewLink(SlotId::Trade);
}
void TFuturesZ4Comm::NewPushLink() {
    NewLink(SlotId::Push);
}

// Copies the pointer under the lock, so the caller has its own reference and can go on using the
// connection even if NewLink empties the slot meanwhile.
Z4Ptr<IConnectionInterface> TFuturesZ4Comm::ConnectionOf(SlotId id) const {
    std::lock_guard lock(slotLock_);
    return id == SlotId::Trade ? trade_.connection : push_.connection;
}

Z4Ptr<IConnectionInterface> TFuturesZ4Comm::GetTradeLink() const {
    return ConnectionOf(SlotId::Trade);
}
Z4Ptr<IConnectionInterface> TFuturesZ4Comm::GetPushLink() const {
    return ConnectionOf(SlotId::Push);
}

// Returns 0 once the link is open, -1 when there is no connection or the events object is not
// accepted, and otherwise the kit's error of the last attempt. It blocks the caller for up to
// ConnectAttempts waits of OpenLinkWaitMs each.
int TFuturesZ4Comm::Connect(SlotId id) {
    const Z4Ptr<IConnectionInterface> connection = ConnectionOf(id);
    if (!connection) {
        return -1;
    }
    // Registered before the link opens, so that the events object is in place when the first event
    // comes.
    if (connection->RegisterCallback(SlotOf(id).events.get()) != 0) {
        return -1;
    }
    int result = -1;
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        if (connection->OpenLink(OpenLinkWaitMs) == 0) {
            return 0;
        }
        result = connection->LastConnectError();
    }
    return result;
}

int TFuturesZ4Comm::ConnectTrade() {
    return Connect(SlotId::Trade);
}
int TFuturesZ4Comm::ConnectPush() {
    return Connect(SlotId::Push);
}

// Tests one bit of the status flags, so other bits may be set beside it. The answer holds for this
// moment only; the link can drop before the next call.
bool TFuturesZ4Comm::TradeLinkReady() {
    const auto connection = ConnectionOf(SlotId::Trade);
    return connection && (connection->StatusFlags() & Z4_STATUS_USABLE) != 0;
}

bool TFuturesZ4Comm::PushLinkReady() {
    const auto connection = ConnectionOf(SlotId::Push);
    return connection && (connection->StatusFlags() & Z4_STATUS_USABLE) != 0;
}

// Closes the link but leaves the connection in its slot, unlike NewLink, which replaces it.
void TFuturesZ4Comm::CloseTrade() {
    if (const auto connection = ConnectionOf(SlotId::Trade)) {
        connection->CloseLink();
    }
}

void TFuturesZ4Comm::ClosePush() {
    if (const auto connection = ConnectionOf(SlotId::Push)) {
        connection->CloseLink();
    }
}

std::string TFuturesZ4Comm::TradeErrorText(int code) {
    const auto connection = ConnectionOf(SlotId::Trade);
    const char* text = connection ? connection->ErrorText(code) : nullptr;
    // Copied into a string while the connection is still held. No connection and no text both give
    // an empty result.
    return text ? std::string(text) : std::string();
}

std::string TFuturesZ4Comm::PushErrorText(int code) {
    const auto connection = ConnectionOf(SlotId::Push);
    const char* text = connection ? connection->ErrorText(code) : nullptr;
    return text ? std::string(text) : std::string();
}

// Without a connection it gives -1, as Connect does.
int TFuturesZ4Comm::TradeConnectError() {
    const auto connection = ConnectionOf(SlotId::Trade);
    return connection ? connection->LastConnectError() : -1;
}

int TFuturesZ4Comm::PushConnectError() {
    const auto connection = ConnectionOf(SlotId::Push);
    return connection ? connection->LastConnectError() : -1;
}

// Fills RequestHead by position, so the order here must follow its members. The values are copies,
// and a later change of the session does not touch a request being packed.
RequestHead TFuturesZ4Comm::HeadOf(const ILinkSettings& settings, const ISessionRecord& session) {
    return {settings.OrderChannelCode(),
            session.CheckValue(),
            settings.LoginType(),
            session.OperatorText(OperatorField::BranchNo),
            session.OperatorText(OperatorField::FundAccount),
            session.OperatorText(OperatorField::SiteStation),
            session.OperatorText(OperatorField::LocalStation),
            session.OperatorText(OperatorField::TradeServer)};
}

// The packing routine runs before this returns, so callers may pass lambdas that capture their
// locals by reference. The result joins the message and its handle, both of which Wait needs.
TFuturesZ4Comm::SentRequest TFuturesZ4Comm::Send(SlotId id, int functionNo, TBizFormat format,
                                                 const PackFn& pack, int flag) {
    // The session's values are read before packing: no packing routine reaches back.
    const RequestHead head = HeadOf(*side_.settings, *side_.answers.session);
    TBizPacker* packer = threadPacker(format);
    pack(*packer, head);
    SentRequest request;
    request.message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    request.message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    // Must come before the wipe below, which empties the buffer it is taken from.
    request.message->ItemByTag(EsbTags::Body)
        ->SetItemRaw(packer->GetBuffer(), static_cast<int>(packer->GetLength()));
    // The packer is kept for the next request: it keeps nothing of this one.
    packer->Wipe();
    request.handle = Transmit(id, request.message, flag);
    return request;
}

// Returns the kit's handle for the request, or -1 when the slot has no connection or the message
// gives no bytes.
int TFuturesZ4Comm::Transmit(SlotId id, const Z4Ptr<IESBMessage>& message, int flag) {
    {
        std::lock_guard lock(slotLock_);
        // The slot holds on to the latest message until the next request replaces it or the
        // destructor lets it go.
        SlotOf(id).lastMessage = message;
    }
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    const auto connection = ConnectionOf(id);
    const int handle = connection && bytes ? connection->SendPacket(bytes, length, flag) : -1;
    // Nearly every request carries the trading password, a transfer the fund and bank
    // passwords too, an agent's order its client's: once the bytes are on their way (or
    // refused), the message kept here keeps none of them. A waited answer is read into it.
    message->ItemByTag(EsbTags::Body)->SetItemRaw(nullptr, 0);
    message->PacketBytes(nullptr);
    return handle;
}

// Blocks until the answer to this handle comes or waitMs has passed, then loads it into the
// request's own message. An empty result stands for a request that was not taken, a missing
// connection, a failed or expired wait and an unreadable packet; callers cannot tell these apart.
std::optional<TFuturesZ4Comm::SyncAnswer>
TFuturesZ4Comm::Wait(SlotId id, const SentRequest& request, int waitMs) {
    if (request.handle <= 0) {
        return std::nullopt;
    }
    const auto connection = ConnectionOf(id);
    void* buffer = nullptr;
    int length = 0;
    if (!connection ||
        connection->ReceivePacket(request.handle, &buffer, &length, waitMs, 0) != 0 || !buffer) {
        return std::nullopt;
    }
    IESBMessage& message = *request.message.get();
    if (message.LoadPacket(buffer, length) != 0) {
        return std::nullopt;
    }
    SyncAnswer answer;
    // Packet and body are copied, so the answer does not depend on the kit's buffer or on the
    // message after this call.
    answer.packet.assign(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
    answer.returnCode = message.ItemByTag(EsbTags::ReturnCode)->ItemInt(0);
    int bodyLength = 0;
    const void* body = message.ItemByTag(EsbTags::Body)->ItemRaw(&bodyLength, 0);
    if (body && bodyLength > 0) {
        answer.body.assign(static_cast<const char*>(body), static_cast<std::size_t>(bodyLength));
    }
    const char* errorText = message.ItemByTag(EsbTags::ErrorText)->ItemText(0);
    // Converted from GBK here, once, so those who show it can read it as UTF-8.
    answer.errorText = GbkText::toUtf8(errorText ? errorText : "");
    return answer;
}

// Hands a synchronous answer to the same dispatcher the answer handlers use, on the calling
// thread. The error text is left empty because SendAndJudge has already dealt with the codes -1
// and 1. The reader lives only for this call.
void TFuturesZ4Comm::Dispatch(int functionNo, const SyncAnswer& answer) {
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(answer.body.data(), answer.body.size());
    TProcessRecvData::DispatchAnswer(side_.answers, functionNo, answer.returnCode, std::string(),
                                     *reader);
}

// Drops the handle: the answer arrives in TCallback::PacketArrived, which routes it by its
// function number.
void TFuturesZ4Comm::SendAsync(int functionNo, const PackFn& pack) {
    Send(SlotId::Trade, functionNo, TBizFormat::Format1, pack, Z4_SEND_ASYNC);
}

void TFuturesZ4Comm::SendStartup(int functionNo, const PackFn& pack) {
    // Made before the send and destroyed after it, so the next step is posted when the request has
    // left or failed, without waiting for its answer.
    const StartupStepGuard nextStep(*side_.answers.messages);
    SendAsync(functionNo, pack);
}

// Sends, blocks for up to SyncWaitMs and sorts the answer by its return code. Code -1 carries a
// text of its own, code 1 means it was not forwarded, and both end here in the way the judgement
// names. Other codes, including further nonzero ones, go on to Dispatch, whose handlers get the
// code.
void TFuturesZ4Comm::SendAndJudge(int functionNo, const PackFn& pack, Judgement judgement,
                                  std::int64_t loginWindow) {
    const SentRequest request =
        Send(SlotId::Trade, functionNo, TBizFormat::Format1, pack, Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer) {
        return;
    }
    const QString notForwarded = QString::fromUtf8(kNotForwarded);
    if (answer->returnCode == -1 || answer->returnCode == 1) {
        const QString text =
            answer->returnCode == -1 ? QString::fromStdString(answer->errorText) : notForwarded;
        switch (judgement) {
        case Judgement::Common:
            side_.answers.messages->ShowReturnMessage(0, text);
            break;
        case Judgement::Login:
            // The text is set before the message is posted, so the login window finds it in place
            // when it handles the refusal.
            side_.answers.refusal->SetLoginErrorText(
                answer->returnCode == -1 ? text : AnswerText::Message(notForwarded));
            side_.answers.messages->PostWindowMessage(loginWindow, MsgLoginResult,
                                                      side_.answers.messages->MessageTag(), -1);
            break;
        case Judgement::UnionAuth:
            // For code -1 this shows the general system error and not the text of the answer,
            // unlike the other two judgements.
            side_.answers.login->ShowUnionAuthError(
                AnswerText::Message(answer->returnCode == -1 ? QString::fromUtf8(kSystemError)
                                                             : notForwarded),
                true);
            break;
        }
        return;
    }
    Dispatch(functionNo, *answer);
}

void TFuturesZ4Comm::SendLogin(const PluginUserInfo& info) {
    // Packs from a copy, so the request keeps the values it was called with even if the caller's
    // record changes; the requests below do the same.
    const PluginUserInfo copy = info;
    SendAndJudge(
        ServerFunction::Login,
        [&](TBizPacker& p, const RequestHead& head) { TPreParePack::PackLogin(p, head, copy); },
        Judgement::Login, copy.windowHandle);
}

// One of the start-up queries: SendStartup posts the next step after it, so the sequence moves on
// even if this answer never comes.
void TFuturesZ4Comm::QueryTradeAccountInfo(const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    SendStartup(ServerFunction::QueryTradeAccountInfo, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackQueryTradeAccountInfo(p, head, copy);
    });
}

// Sent without the start-up guard, so it can be asked at any time without setting off a start-up
// step.
void TFuturesZ4Comm::GetMarginSettings(const QueryInput& input) {
    const QueryInput copy = input;
    SendAsync(ServerFunction::GetMarginSettings, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackGetMarginSettings(p, head, copy);
    });
}

void TFuturesZ4Comm::GetCfmmcKey(const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    SendStartup(ServerFunction::GetCfmmcKey, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackGetCfmmcKey(p, head, copy);
    });
}

void TFuturesZ4Comm::GetExchangeTime(const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    SendStartup(ServerFunction::GetExchangeTime, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackGetExchangeTime(p, head, copy);
    });
}

void TFuturesZ4Comm::QuerySystemMessages(const QueryInput& input) {
    const QueryInput copy = input;
    SendStartup(ServerFunction::QuerySystemMessages, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackQuerySystemMessages(p, head, copy);
    });
}

// Waits for its answer: a refusal goes to the message line, anything else to the answer handlers.
void TFuturesZ4Comm::ConfirmBill(const BillConfirmInput& input) {
    const BillConfirmInput copy = input;
    SendAndJudge(
        ServerFunction::ConfirmBill,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackConfirmBill(p, head, copy);
        },
        Judgement::Common);
}

void TFuturesZ4Comm::ChangeTradePassword(const PasswordChangeInput& input) {
    const PasswordChangeInput copy = input;
    SendAndJudge(
        ServerFunction::ChangePassword,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackChangeTradePassword(p, head, copy);
        },
        Judgement::Common);
}

// Uses the same function number as the trade password; only the packing routine makes the
// difference, so the two must not be swapped.
void TFuturesZ4Comm::ChangeFundPassword(const PasswordChangeInput& input) {
    const PasswordChangeInput copy = input;
    SendAndJudge(
        ServerFunction::ChangePassword,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackChangeFundPassword(p, head, copy);
        },
        Judgement::Common);
}

void TFuturesZ4Comm::CheckFundPassword(const FundPasswordInput& input) {
    const FundPasswordInput copy = input;
    SendAndJudge(
        ServerFunction::CheckFundPassword,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackCheckFundPassword(p, head, copy);
        },
        Judgement::Common);
}

// For callers that want to read the answer themselves: it opens the body in their reader and skips
// Dispatch. Returns -1 after a missing answer or a refusal, with the reader untouched, and
// otherwise the return code. Code 1, for example, is shown and returned as -1, while 0 comes back
// as 0 with the reader open.
int TFuturesZ4Comm::CheckFundPasswordReply(const FundPasswordInput& input, TBizUnpacker& reader) {
    const FundPasswordInput copy = input;
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::CheckFundPassword, TBizFormat::Format1,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackCheckFundPassword(p, head, copy);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer) {
        return -1;
    }
    if (ShowRefusal(*answer)) {
        return -1;
    }
    reader.Open(answer->body.data(), answer->body.size());
    return answer->returnCode;
}

// True when the answer was a refusal and has been shown, so the caller just stops. Other nonzero
// codes give false and are left to the caller.
bool TFuturesZ4Comm::ShowRefusal(const SyncAnswer& answer) {
    if (answer.returnCode == -1) {
        side_.answers.messages->ShowReturnMessage(0, QString::fromStdString(answer.errorText));
        return true;
    }
    if (answer.returnCode == 1) {
        side_.answers.messages->ShowReturnMessage(0, QString::fromUtf8(kNotForwarded));
        return true;
    }
    return false;
}

// Asks the server about one contract and blocks for up to SyncWaitMs. True means the record was
// filled; on false it is left as it was.
bool TFuturesZ4Comm::CheckContractText(const std::string& code, ContractQuoteRecord& record) {
    // Link 0 is the trade link. Asking first spares the caller a wait on a link that is known to
    // be down.
    if (!side_.states->IsLinkUp(0)) {
        return false;
    }
    OrderInput input{};
    const PluginUserInfo user = side_.answers.session->UserInfo();
    // The copies below take the size of the target, so a source field that became shorter would be
    // read past its end; these checks stop the build instead.
    static_assert(sizeof input.fund_account == sizeof user.fundAccount);
    static_assert(sizeof input.password == sizeof user.password);
    static_assert(sizeof input.op_station == sizeof user.opStation);
    std::memcpy(input.fund_account, user.fundAccount, sizeof input.fund_account);
    std::memcpy(input.password, user.password, sizeof input.password);
    std::memcpy(input.op_station, user.opStation, sizeof input.op_station);
    FixedText::write(input.contract_code, code);
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::CheckContract, TBizFormat::Format1,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackCheckContract(p, head, input);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    // The order matters: the answer is looked into only when there is one, and a refusal is shown
    // before the rest is judged. Any nonzero code counts as failure here, whereas SendAndJudge
    // would pass most on.
    if (!answer || ShowRefusal(*answer) || answer->returnCode != 0) {
        return false;
    }
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(answer->body.data(), answer->body.size());
    // Reads a field as a number whatever the locale, and takes it only when the whole text is one:
    // "12.5" gives 12.5, while "12.5x", "+3" and an empty text give 0. Infinity and not-a-number
    // also become 0, so they do not reach the formatting below.
    const auto number = [&](const char* name) {
        const std::string text = AnswerText::TrimmedField(*reader, name);
        double value = 0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool whole = error == std::errc() && stop == text.data() + text.size();
        return whole && std::isfinite(value) ? value : 0.0;
    };
    ContractQuoteRecord filled{};
    // Writes prices with three decimals: 3512.5 becomes "3512.500", and a missing or unreadable
    // one "0.000".
    const auto price = [&](char(&field)[16], const char* name) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", number(name));
        FixedText::write(field, text);
    };
    // Cuts off decimals instead of rounding: "12.9" is written as "12".
    const auto amount = [&](char(&field)[10], const char* name) {
        FixedText::write(field, std::to_string(static_cast<long long>(number(name))));
    };
    price(filled.buy_high_price, "buy_high_price");
    price(filled.sale_low_price, "sale_low_price");
    price(filled.uplimited_price, "uplimited_price");
    price(filled.downlimited_price, "downlimited_price");
    price(filled.futu_last_price, "futu_last_price");
    FixedText::write(filled.futu_exch_type, AnswerText::TrimmedField(*reader, "futu_exch_type"));
    amount(filled.buy_amount, "buy_amount");
    amount(filled.sale_amount, "sale_amount");
    amount(filled.real_buy_amount, "real_buy_amount");
    amount(filled.real_sale_amount, "real_sale_amount");
    // Assigned in one go at the end, so the caller does not see a half-filled record.
    record = filled;
    return true;
}

void TFuturesZ4Comm::QueryReservedIdentity(const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    SendStartup(ServerFunction::QueryReservedIdentity, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackQueryReservedIdentity(p, head, copy);
    });
}

void TFuturesZ4Comm::SetReservedInfo(const IdentityInput& input) {
    const IdentityInput copy = input;
    SendAndJudge(
        ServerFunction::SetReservedInfo,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackSetReservedInfo(p, head, copy);
        },
        Judgement::Common);
}

// Direction 'I' belongs to the start-up sequence and posts its next step; any other direction is a
// plain request. Both calls pack before they return, so the captured references are still valid.
void TFuturesZ4Comm::SendClientInfo(char kind, char direction, const std::string& remark) {
    const auto pack = [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackClientInfo(p, head, kind, direction, remark);
    };
    if (direction == 'I') {
        SendStartup(ServerFunction::ClientInfo, pack);
    } else {
        SendAsync(ServerFunction::ClientInfo, pack);
    }
}

// Sent in Format2, so it uses the thread's second packer. It ignores the request head and does not
// wait; the handle is dropped. The array reference makes the compiler accept only an id of exactly
// 21 characters, terminator included.
void TFuturesZ4Comm::UnionAuthLogout(const char (&authId)[21], const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    Send(
        SlotId::Trade, ServerFunction::UnionAuthLogout, TBizFormat::Format2,
        [&](TBizPacker& p, const RequestHead&) {
            TPreParePack::PackUnionAuthLogout(p, authId, copy);
        },
        Z4_SEND_ASYNC);
}

// Format1 and waiting, unlike the logout. Refusals go to the union authentication error display
// and not to the message line.
void TFuturesZ4Comm::UnionAuthQuery(const PluginUserInfo& info) {
    const PluginUserInfo copy = info;
    SendAndJudge(
        ServerFunction::UnionAuthQuery,
        [&](TBizPacker& p, const RequestHead&) { TPreParePack::PackUnionAuthQuery(p, copy); },
        Judgement::UnionAuth);
}
