/*
 * Plays a broker's server for a client under test, on one trade link server and one push link
 * server. Start wires both to CheckHandshake, which admits or refuses a login name, and to
 * OnMessage, which decodes a packet into a Request, applies the reactions and faults a test has
 * set, has Respond build the answer, records the request and sends the answer, followed by any
 * pushes it set off. stateLock_ guards the record, the reactions and the account answers;
 * faultsLock_ guards the faults and the freeze; pendingChecksLock_ guards the links awaiting a
 * server check. Stop ends the helper threads before it releases the servers they use.
 */
#include "TestPeer.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <functional>

#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "GbkText.h"
#include "ServerFunctions.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "Z4Server.h"

namespace {

// Tags by which OnMessage finds the items of a packet. The same message object serves for the
// request and its answer, so several tags are used for both reading and writing.
constexpr int kTagPacketType = 3;
constexpr int kTagFunction = 5;
constexpr int kTagReturnCode = 7;
constexpr int kPeerTagBody = 8;
constexpr int kTagLoginName = 10;
constexpr int kTagMarker = 12;
constexpr int kTagErrorText = 20;
constexpr int kPeerTagPushType = 53;
constexpr int kTagSubscriptionBody = 54;
// The record keeps the latest requests only: a record that grows with every
// request makes a long run ever slower (the heap grows page by page) and
// never gives its memory back.
constexpr std::size_t kKeptRequests = 4096;

// Refusal reasons of the handshake (any non-zero value refuses).
// The kit's own reasons, so that the client hears why it was refused.
constexpr std::uint32_t kRefuseLoginName = Z4_REFUSE_LOGIN;
constexpr std::uint32_t kRefuseSafeLevel = Z4_REFUSE_SAFE_LEVEL;
constexpr std::uint32_t kRefusePassword = Z4_REFUSE_PASSWORD;

using Rows = std::vector<std::vector<std::string>>;

// A format-1 body of the fields and rows.
std::string Body(const std::vector<std::string>& fields, const Rows& rows) {
    // A table without rows is written by hand: field count in four digits, row count in eight,
    // then the names, each piece ended by byte 1. Two fields begin with "0002", byte 1,
    // "00000000", byte 1. That header takes 14 characters and a terminator, which fits the buffer.
    if (rows.empty()) {
        char header[16];
        std::snprintf(header, sizeof header, "%04zu\x01%08d\x01", fields.size(), 0);
        std::string bytes(header);
        for (const std::string& field : fields) {
            bytes += field + '\x01';
        }
        return bytes;
    }
    // One packer per thread, kept: a new one allocates its fields and buffer for every
    // answer, and the answers are what caps the requests a link takes a second.
    thread_local const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    // The packer is reused, so BeginPack has to come before anything is added and EndPack before
    // the buffer is read.
    packer->BeginPack();
    for (const std::string& field : fields) {
        packer->AddStrField(field, 255);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first row needs no AppendRow; calling it only between rows keeps the row count equal
        // to rows.size().
        if (r > 0) {
            packer->AppendRow();
        }
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // Cells are taken by the index of their field without a check, so each row must have
            // at least as many cells as there are fields.
            packer->SetValue(fields[f], BizValue(rows[r][f]));
        }
    }
    packer->EndPack();
    // The bytes are copied out because the next answer on this thread packs over the same buffer.
    return std::string(packer->GetBuffer(), packer->GetLength());
}

// Success is return code 0 with a table. Callers whose request set off returns or condition pushes
// add them to the answer afterwards.
TestPeer::Answer Ok(const std::vector<std::string>& fields, const Rows& rows) {
    return {0, Body(fields, rows), std::string(), {}, {}};
}

// The reason travels as a one-row table in the body, while the error text item stays empty.
TestPeer::Answer Refuse(const std::string& errorNo, const std::string& errorInfo) {
    return {TestPeer::BusinessRefusal,
            Body({"error_no", "error_info"}, {{errorNo, errorInfo}}),
            std::string(),
            {},
            {}};
}

// Unlike a prefix parse, the whole text must be the number: "12a", an empty text and a value
// beyond int give the fallback.
int PeerToInt(const std::string& text, int fallback = 0) {
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The check value hides the trading date's characters after groups of d random digits.
bool HidesDate(const std::string& check, const std::string& date) {
    // The second character tells how many filler digits stand before each date character, from 2
    // to 9. The first character is not looked at.
    if (check.size() < 2 || check[1] < '2' || check[1] > '9') {
        return false;
    }
    const std::size_t d = static_cast<std::size_t>(check[1] - '0');
    // For an eight-character date and d = 3, end is 2 + 8 * 4 = 34, so the check value must be 35
    // to 38 characters long: one to four characters follow the last date character.
    const std::size_t end = 2 + date.size() * (d + 1);
    if (check.size() < end + 1 || check.size() > end + 4) {
        return false;
    }
    // With d = 3 the date characters sit at indexes 5, 9 and so on up to 33. The filler between
    // them is not compared.
    for (std::size_t k = 1; k <= date.size(); ++k) {
        if (check[1 + k * (d + 1)] != date[k - 1]) {
            return false;
        }
    }
    return true;
}

// Milliseconds since local midnight. localtime_r keeps the zone it loaded, where
// QTime::currentTime reloads it on every call: that read was a good part of each
// answer's cost.
std::int64_t MillisecondsOfLocalDay() {
    using namespace std::chrono;
    // One reading of the clock supplies both the seconds and the milliseconds, so the two parts
    // belong to the same moment.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    tm local{};
    localtime_r(&seconds, &local);
    const auto millisecond = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // 09:30:15.250 gives 34215250.
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + millisecond;
}

// "HHMMsssss": hours, minutes and the milliseconds of the minute, digit by digit, as
// every answer of 1528 carries four of them.
std::string ClockText(std::int64_t msOfDay) {
    const std::int64_t day = 24LL * 3600 * 1000;
    // The offsets of an exchange can carry the time past either end of the day. The remainder of a
    // negative number is negative in C++, hence the second step: -1000 becomes 23:59:59.000.
    msOfDay = ((msOfDay % day) + day) % day;
    // Exactly nine characters without a terminator, which is why the string is built with an
    // explicit length.
    char text[9];
    // Digits are written from the last place to the first, so short values get leading zeros.
    const auto put = [&text](int at, std::int64_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    // 34215250 gives 09, 30 and 15250, together "093015250".
    put(0, msOfDay / 3600000, 2);
    put(2, msOfDay / 60000 % 60, 2);
    put(4, msOfDay % 60000, 5);
    return std::string(text, sizeof text);
}

// "<account>_H_<digits>" for the trade link, "<account>_H_<hex or empty>_<digits>" for the push
// link.
std::string AccountOfLoginName(const std::string& name, bool pushLink) {
    // The account is what stands before the first mark. A name without the mark, or with nothing
    // before it, gives an empty account, which CheckHandshake refuses.
    const std::size_t mark = name.find("_H_");
    if (mark == std::string::npos || mark == 0) {
        return std::string();
    }
    std::string rest = name.substr(mark + 3);
    if (pushLink) {
        const std::size_t under = rest.find('_');
        // The extra part of a push name is either empty or exactly 12 characters: "1001_H__7" and
        // "1001_H_00AB12CD34EF_7" both give "1001".
        if (under == std::string::npos || (under != 0 && under != 12)) {
            return std::string();
        }
        for (std::size_t i = 0; i < under; ++i) {
            // std::isxdigit also accepts lower case, so that is excluded separately. The casts are
            // needed because a negative char is undefined for these functions.
            if (!std::isxdigit(static_cast<unsigned char>(rest[i])) ||
                std::islower(static_cast<unsigned char>(rest[i]))) {
                return std::string();
            }
        }
        rest = rest.substr(under + 1);
    }
    // What remains must be at least one digit and nothing else.
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) {
        return std::string();
    }
    return name.substr(0, mark);
}

} // namespace

// A data file that cannot be loaded leaves an empty book, and the peer still comes up. orders_ is
// built from data_, so data_ has to be declared before it: members are initialised in the order of
// the class, not of this list.
TestPeer::TestPeer(PeerData data)
    : data_(std::move(data)),
      orders_(data_, PeerTradeBook::Load(PeerTradeBook::DefaultFile()).value_or(PeerTradeBook{})),
      bank_(PeerBank::load(PeerBank::defaultFile()).value_or(PeerBank{})) {}

// The helper threads and the servers' handlers hold this pointer, so they have to end before the
// members go.
TestPeer::~TestPeer() {
    Stop();
}

// Links read the banks under the same lock in ForAccount, so this can be called while the peer
// runs. False means that no bank of that account has the number.
bool TestPeer::SetBankPassword(const std::string& fundAccount, const std::string& bankNo,
                               const std::string& password) {
    std::lock_guard lock(stateLock_);
    for (PeerBank::Bank& bank : bank_.banks) {
        if (bank.fundAccount == fundAccount && bank.bankNo == bankNo) {
            bank.bankPassword = password;
            return true;
        }
    }
    return false;
}

// Takes no lock, while CheckHandshake reads the levels from the servers' handlers, so the levels
// belong before Start.
void TestPeer::SetSafeLevel(bool pushLink, SafeLevel level) {
    (pushLink ? pushLevel_ : tradeLevel_) = std::move(level);
}

// Counts for links that come up afterwards. Links already up can be checked with SendServerCheck.
void TestPeer::SetServerCheckOnLinkUp(bool send) {
    serverCheckOnLinkUp_ = send;
}

// Brings up the trade server, then the push server, then the checker thread. If either server
// cannot start, Stop takes down what is already running and the result is false.
bool TestPeer::Start(std::uint16_t tradePort, std::uint16_t pushPort) {
    {
        // An earlier Stop leaves this flag set, and while it is set no freeze holds.
        std::lock_guard lock(faultsLock_);
        stopping_ = false;
    }
    for (const bool pushLink : {false, true}) {
        auto server = std::make_unique<Z4Server>();
        // pushLink is captured by value: the handler outlives the loop variable and uses it to
        // tell which server called.
        server->setHandshakeHandler([this, pushLink](const Z4HandshakeInfo& info) {
            return CheckHandshake(pushLink, info);
        });
        server->setMessageHandler(
            [this, pushLink](Z4LinkId link, std::uint32_t handle, std::string_view packet) {
                OnMessage(pushLink, link, handle, packet);
            });
        if (pushLink) {
            // The handler only queues the link and wakes the checker thread, which does the
            // sending and repeating.
            server->setLinkUpHandler([this](Z4LinkId link) {
                if (serverCheckOnLinkUp_) {
                    std::lock_guard lock(pendingChecksLock_);
                    pendingChecks_.push_back(link);
                    pendingChecksChanged_.notify_all();
                }
            });
            // Subscriptions die with their link: a reconnected client subscribes again.
            server->setLinkClosedHandler([this](Z4LinkId link) { pushes_.Forget(link); });
        }
        if (server->start(pushLink ? pushPort : tradePort) != 0) {
            Stop();
            return false;
        }
        (pushLink ? push_ : trade_) = std::move(server);
    }
    // Started once push_ is in place, because the checker sends through it without testing the
    // pointer. Links that came up earlier are waiting in pendingChecks_.
    serverChecker_ = std::jthread([this](std::stop_token stop) { RunServerChecks(stop); });
    return true;
}

void TestPeer::RunServerChecks(std::stop_token stop) {
    // A check the client has not answered goes out again: a link that is not yet
    // taking pushes refuses it, and a client may hold a check that came in with
    // the handshake until more bytes arrive.
    constexpr auto kNotTaken = std::chrono::milliseconds(5);
    constexpr auto kUnanswered = std::chrono::milliseconds(300);
    // 200 attempts last about one second for a link that keeps refusing, at 5 ms each, and about a
    // minute for one that takes the checks but stays unanswered, at 300 ms each.
    constexpr int kAttempts = 200;
    struct Due {
        std::chrono::steady_clock::time_point at;
        int attempts = 0;
    };
    // Local to this thread, so the lock is needed only for the queue that the link-up handler
    // fills.
    std::map<std::uint64_t, Due> due;
    std::unique_lock lock(pendingChecksLock_);
    while (!stop.stop_requested()) {
        // The exchange empties the queue in one step. emplace leaves an existing entry alone, so a
        // link queued twice keeps its count of attempts.
        for (const std::uint64_t link : std::exchange(pendingChecks_, {})) {
            due.emplace(link, Due{std::chrono::steady_clock::now(), 0});
        }
        // With nothing due there is no time to wait for: the thread sleeps until a link is queued
        // or the stop token fires.
        if (due.empty()) {
            pendingChecksChanged_.wait(lock, stop, [&] { return !pendingChecks_.empty(); });
            continue;
        }
        // Sending happens without the queue's lock, so new links can be queued meanwhile and
        // stateLock_ is never taken inside it.
        lock.unlock();
        const auto now = std::chrono::steady_clock::now();
        // The longest sleep if no entry falls due sooner; the loop lowers it to the earliest due
        // time.
        auto next = now + kUnanswered;
        for (auto it = due.begin(); it != due.end();) {
            bool answered = false;
            {
                std::lock_guard state(stateLock_);
                answered = answeredChecks_.count(it->first) > 0;
            }
            // An answered link is finished, and so is one whose attempts are used up. Without the
            // limit a link that has gone would be tried for as long as the peer runs.
            if (answered || it->second.attempts >= kAttempts) {
                it = due.erase(it);
                continue;
            }
            if (it->second.at <= now) {
                it->second.at = now + (SendServerCheck(it->first) ? kUnanswered : kNotTaken);
                ++it->second.attempts;
            }
            next = std::min(next, it->second.at);
            ++it;
        }
        lock.lock();
        // The predicate is tested before sleeping, so a link queued while the lock was released is
        // picked up at once.
        pendingChecksChanged_.wait_until(lock, stop, next, [&] { return !pendingChecks_.empty(); });
    }
}

// Can be called repeatedly, as Start and the destructor do: joinable and the pointer tests skip
// what is already gone.
void TestPeer::Stop() {
    SetQuoteRate(0);
    {
        // Set under the lock that WaitOutFreeze waits with, so a thread about to sleep cannot miss
        // it. Links held in a freeze are let go here, before their servers are stopped.
        std::lock_guard lock(faultsLock_);
        stopping_ = true;
    }
    freezeEnded_.notify_all();
    // Both helper threads use the server pointers, so they are joined before those are reset. The
    // stop request wakes them from their waits.
    if (closer_.joinable()) {
        closer_.request_stop();
        closer_.join();
    }
    if (serverChecker_.joinable()) {
        serverChecker_.request_stop();
        serverChecker_.join();
    }
    // The links of either server may still be answering through the other: both
    // stop before either goes.
    for (std::unique_ptr<Z4Server>* server : {&trade_, &push_}) {
        if (*server)
            (*server)->stop();
    }
    trade_.reset();
    push_.reset();
}

// 0 before a successful Start and after Stop.
std::uint16_t TestPeer::TradePort() const {
    return trade_ ? trade_->port() : 0;
}
std::uint16_t TestPeer::PushPort() const {
    return push_ ? push_->port() : 0;
}

// Replaces an earlier reaction to the same function, and holds for each such request until it is
// replaced or cleared.
void TestPeer::SetReaction(int functionNo, Reaction reaction) {
    std::lock_guard lock(stateLock_);
    reactions_[functionNo] = std::move(reaction);
}

void TestPeer::ClearReactions() {
    std::lock_guard lock(stateLock_);
    reactions_.clear();
}

// The new set replaces the old one whole, including the count of orders still to pass.
void TestPeer::SetFaults(const Faults& faults) {
    // A running timer is ended first; otherwise the servers would still be stopped at the time the
    // earlier faults had set.
    if (closer_.joinable()) {
        closer_.request_stop();
        closer_.join();
    }
    {
        std::lock_guard lock(faultsLock_);
        faults_ = faults;
    }
    if (faults.closeAfter.count() > 0) {
        closer_ = std::jthread(
            [this, after = faults.closeAfter](std::stop_token stop) { CloseAfter(stop, after); });
    }
}

// Nobody notifies this local condition and its predicate stays false, so the wait ends either by
// the time running out or by a stop request. The check of stop_requested tells the two apart, and
// only the first goes on to stop the servers.
void TestPeer::CloseAfter(std::stop_token stop, std::chrono::milliseconds after) {
    std::mutex sleepLock;
    std::condition_variable_any wake;
    std::unique_lock lock(sleepLock);
    if (wake.wait_for(lock, stop, after, [] { return false; }) || stop.stop_requested()) {
        return;
    }
    // Stopped, not reset: the links still answering hold the servers.
    for (const std::unique_ptr<Z4Server>* server : {&trade_, &push_}) {
        if (*server) {
            (*server)->stop();
        }
    }
}

// True lets OnMessage go on to answer the order; false means that no answer is to be sent.
bool TestPeer::ApplyOrderFaults(Z4Server& server, std::uint64_t link, const Request& request) {
    Faults faults;
    {
        std::lock_guard lock(faultsLock_);
        // Counted under the lock, so orders arriving together on several links use up one pass
        // each: with passOrders 2 the third order is the first to meet the faults.
        if (faults_.passOrders > 0) {
            --faults_.passOrders;
            return true;
        }
        // A copy is used from here on because Freeze takes faultsLock_ itself.
        faults = faults_;
    }
    // A dropped or swallowed order never reaches Respond, so it is not booked.
    if (faults.dropOnOrder) {
        server.dropLink(link);
        return false;
    }
    if (faults.swallowOrder) {
        return false;
    }
    // A freeze delays the order without deciding it: after the thaw it is answered, or has its
    // answer swallowed, as usual.
    if (faults.freezeOnOrder.count() > 0) {
        Freeze(faults.freezeOnOrder);
    }
    // Here the order is carried out and its pushes go out, and only the answer is withheld, so the
    // client has to learn the outcome from the pushes or a query.
    if (faults.swallowAnswer) {
        const Answer answer = Respond(request);
        PushReturns(answer.returns);
        PushConditions(answer.conditionPushes);
        return false;
    }
    return true;
}

void TestPeer::Freeze(std::chrono::milliseconds length) {
    {
        std::lock_guard lock(faultsLock_);
        // The end is kept as a point in time that other links also test in WaitOutFreeze, so one
        // order freezes requests on both servers.
        frozenUntil_ = std::chrono::steady_clock::now() + length;
    }
    // A frozen server's links fall silent: no heartbeat either.
    for (const std::unique_ptr<Z4Server>* server : {&trade_, &push_}) {
        if (!*server) {
            continue;
        }
        for (const Z4LinkId link : (*server)->links()) {
            (*server)->setHeartbeatsPaused(link, true);
        }
    }
    // Holds up the calling thread until the freeze ends or Stop cuts it short.
    WaitOutFreeze();
    for (const std::unique_ptr<Z4Server>* server : {&trade_, &push_}) {
        if (!*server) {
            continue;
        }
        // The links are listed afresh, since some may have gone or come during the freeze.
        for (const Z4LinkId link : (*server)->links()) {
            (*server)->setHeartbeatsPaused(link, false);
        }
    }
}

void TestPeer::WaitOutFreeze() {
    std::unique_lock lock(faultsLock_);
    // The loop tests both conditions again after each wake-up: a wait can end without cause, and a
    // further freeze may have moved the end. The steady clock keeps changes of the system time out
    // of it.
    while (!stopping_ && std::chrono::steady_clock::now() < frozenUntil_) {
        freezeEnded_.wait_until(lock, frozenUntil_);
    }
}

// The same test as in WaitOutFreeze, without waiting.
bool TestPeer::Frozen() {
    std::lock_guard lock(faultsLock_);
    return !stopping_ && std::chrono::steady_clock::now() < frozenUntil_;
}

// Hands out a copy, so the caller can go on using it after another thread has replaced or cleared
// the reactions.
std::optional<TestPeer::Reaction> TestPeer::ReactionFor(int functionNo) const {
    std::lock_guard lock(stateLock_);
    const auto found = reactions_.find(functionNo);
    return found == reactions_.end() ? std::nullopt : std::optional<Reaction>(found->second);
}

// Copies of the requests still on record, oldest first; beyond kKeptRequests the oldest have been
// let go.
std::vector<TestPeer::Request> TestPeer::Received() const {
    std::lock_guard lock(stateLock_);
    std::vector<Request> requests;
    requests.reserve(received_.size());
    for (const auto& request : received_) {
        requests.push_back(*request);
    }
    return requests;
}

// Requests already on record count too, so a call after the fact returns at once. Only kept
// requests are counted, so count must not exceed kKeptRequests. False means that the time ran out.
bool TestPeer::WaitForRequests(int functionNo, std::size_t count,
                               std::chrono::milliseconds timeout) const {
    std::unique_lock lock(stateLock_);
    return recorded_.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (const auto& request : received_) {
            seen += request->functionNo == functionNo ? 1 : 0;
        }
        return seen >= count;
    });
}

std::vector<PeerAgentBook::Batch> TestPeer::AgentBatches() const {
    std::lock_guard lock(stateLock_);
    return agents_.Batches();
}

std::vector<std::string> TestPeer::ServerCheckAnswers() const {
    std::lock_guard lock(stateLock_);
    return serverCheckAnswers_;
}

bool TestPeer::WaitForServerCheckAnswers(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(stateLock_);
    // Shares recorded_ with WaitForRequests. OnMessage notifies it for both, and each waiter tests
    // its own condition.
    return recorded_.wait_for(lock, timeout, [&] { return serverCheckAnswers_.size() >= count; });
}

int TestPeer::RefusedHandshakes() const {
    std::lock_guard lock(stateLock_);
    return refusedHandshakes_;
}

std::size_t TestPeer::LinkCount(bool pushLink) const {
    const auto& server = pushLink ? push_ : trade_;
    return server ? server->links().size() : 0;
}

// Ends the connections while the server itself keeps running, unlike CloseAfter, which stops the
// servers.
void TestPeer::DropLinks(bool pushLink) {
    const auto& server = pushLink ? push_ : trade_;
    if (server) {
        for (const Z4LinkId link : server->links()) {
            server->dropLink(link);
        }
    }
}

// The tests run from name to level to password, and the first that fails gives the reason. The
// password is compared only at level "pwd".
Z4HandshakeDecision TestPeer::CheckHandshake(bool pushLink, const Z4HandshakeInfo& info) {
    const SafeLevel& wanted = pushLink ? pushLevel_ : tradeLevel_;
    const std::string account = AccountOfLoginName(info.loginName, pushLink);
    Z4HandshakeDecision decision = Z4HandshakeDecision::accepted();
    // A well-formed name is not enough; its account must also be in the peer's data.
    if (account.empty() || !data_.FindAccount(account)) {
        decision = Z4HandshakeDecision::refused(kRefuseLoginName, "unknown login name");
    } else if (info.safeLevel != wanted.level) {
        decision = Z4HandshakeDecision::refused(kRefuseSafeLevel, "safe level not accepted");
    } else if (wanted.level == "pwd" && !info.passwordMatches(wanted.commPwd)) {
        decision = Z4HandshakeDecision::refused(kRefusePassword, "communication password refused");
    }
    if (!decision.accept) {
        std::lock_guard lock(stateLock_);
        ++refusedHandshakes_;
    }
    return decision;
}

// True if at least one link took the check.
bool TestPeer::SendServerCheck() {
    if (!push_) {
        return false;
    }
    bool sent = false;
    for (const Z4LinkId link : push_->links()) {
        // The call stands before the old result, so the short-circuit of || cannot skip a link
        // once one has succeeded.
        sent = SendServerCheck(link) || sent;
    }
    return sent;
}

// Needs push_ to be set. The client's reply comes back through OnMessage, which notes the link in
// answeredChecks_ and so ends the repeating in RunServerChecks.
bool TestPeer::SendServerCheck(std::uint64_t link) {
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    message->PrepareRequest(Z4_PACKET_REQUEST, ServerFunction::PushCheck);
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    return push_->push(
        link, std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(length)));
}

void TestPeer::OnMessage(bool pushLink, std::uint64_t link, std::uint32_t handle,
                         std::string_view packet) {
    Z4Server* server = pushLink ? push_.get() : trade_.get();
    if (!server) {
        return;
    }
    // A frozen peer reads the request only when it thaws.
    WaitOutFreeze();
    // The message and the body readers of a link's thread serve its next request too:
    // loading a packet clears every value of the message, opening a body resets the
    // reader, and a new one of each for every request cost as much as the answer.
    thread_local const Z4Ptr<IESBMessage> message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    thread_local const std::unique_ptr<TBizUnpacker> readers[2] = {
        CreateBizUnpacker(TBizFormat::Format1), CreateBizUnpacker(TBizFormat::Format2)};
    // A packet that cannot be loaded is dropped without an answer and without a record.
    if (message->LoadPacket(packet.data(), static_cast<int>(packet.size())) != 0) {
        return;
    }
    // Recorded as it is, not copied: the record holds every request's fields.
    const auto recorded = std::make_shared<Request>();
    // Filled in completely before keep shares it; from then on other threads may read it.
    Request& request = *recorded;
    request.pushLink = pushLink;
    request.link = link;
    // Each link has a thread of its own and its login name never changes: asked once,
    // not copied out of the server for every request.
    thread_local std::uint64_t namedLink = 0;
    thread_local const Z4Server* namedServer = nullptr;
    thread_local std::string linkLoginName;
    // The server is compared along with the link, since an equal number on the other server would
    // mean another link.
    if (namedLink != link || namedServer != server) {
        if (const auto info = server->linkInfo(link)) {
            linkLoginName = info->loginName;
            namedLink = link;
            namedServer = server;
        } else {
            linkLoginName.clear();
        }
    }
    request.loginName = linkLoginName;
    request.functionNo = message->ItemByTag(kTagFunction)->ItemInt(0);
    const int packetType = message->ItemByTag(kTagPacketType)->ItemInt(0);
    // This is the client's reply to a check the peer sent, so it gets no answer and does not enter
    // the record of requests. The packet type tells it from a request with the same function
    // number.
    if (request.functionNo == ServerFunction::PushCheck && packetType == Z4_PACKET_ANSWER) {
        const char* name = message->ItemByTag(kTagLoginName)->ItemText(1);
        std::lock_guard lock(stateLock_);
        serverCheckAnswers_.push_back(name ? name : "");
        answeredChecks_.insert(link);
        recorded_.notify_all();
        return;
    }
    const char* markerText = message->ItemByTag(kTagMarker)->ItemText(0);
    // The text is kept beside the number to tell a missing marker from 0: the answer carries a
    // marker only if the request had one.
    request.markerText = markerText ? markerText : "";
    request.marker = message->ItemByTag(kTagMarker)->ItemInt(0);
    request.pushType = message->ItemByTag(kPeerTagPushType)->ItemInt(0);
    if (const char* named = message->ItemByTag(kTagLoginName)->ItemText(1)) {
        request.namedLoginName = named;
    }
    int bodyLength = 0;
    const void* body = message->ItemByTag(kPeerTagBody)->ItemRaw(&bodyLength, 0);
    // A request may carry its body under the subscription tag; that one is read only when the
    // usual body is absent or empty.
    if (!body || bodyLength <= 0) {
        body = message->ItemByTag(kTagSubscriptionBody)->ItemRaw(&bodyLength, 0);
    }
    if (body && bodyLength > 0) {
        request.body.assign(static_cast<const char*>(body), static_cast<std::size_t>(bodyLength));
        try {
            const std::size_t length = static_cast<std::size_t>(bodyLength);
            TBizUnpacker* reader =
                readers[DetectBizFormat(body, length) == TBizFormat::Format2 ? 1 : 0].get();
            reader->Open(body, length);
            for (int i = 0; i < reader->GetFieldCount(); ++i) {
                TBizField* field = reader->GetField(i);
                // emplace keeps the first value when a field name occurs twice.
                request.fields.emplace(field->GetName(), field->AsString());
            }
        } catch (const EBizPacketError&) {
            // An unreadable body is answered as a request without fields.
        }
    }
    std::shared_ptr<const Request> dropped; // freed outside the lock
    // A request goes on record once the peer has acted on it (booked it, subscribed the
    // link, refused it) and before its answer leaves: whoever sees it on record may read
    // the books at once, and the requests its answer sets off come after it.
    const auto keep = [&] {
        {
            std::lock_guard lock(stateLock_);
            // One out for one in: freeing thousands at once shrank the link thread's
            // heap, and growing it again request by request was most of its cost.
            if (received_.size() >= kKeptRequests) {
                dropped = std::move(received_.front());
                received_.pop_front();
            }
            received_.push_back(recorded);
        }
        recorded_.notify_all();
    };

    const std::optional<Reaction> reaction = ReactionFor(request.functionNo);
    // A silent reaction leaves the client waiting, but the request still goes on record, so a test
    // can see that it arrived.
    if (reaction && reaction->silent) {
        keep();
        return;
    }
    if (reaction && reaction->dropLink) {
        keep();
        server->dropLink(link);
        return;
    }
    const bool order = request.functionNo == ServerFunction::PlaceEntrust ||
                       request.functionNo == ServerFunction::GroupEntrust ||
                       request.functionNo == ServerFunction::PlaceArbitEntrust ||
                       request.functionNo == ServerFunction::ReplaceEntrust;
    // Order faults apply to the four order functions on the trade link. A withheld order is
    // recorded all the same.
    if (!pushLink && order && !ApplyOrderFaults(*server, link, request)) {
        keep();
        return;
    }
    // The moves of the market wait while a snapshot of it is made and queued.
    std::unique_lock marketOrder(marketOrderLock_, std::defer_lock);
    // The lock is made for each request but taken only for the two snapshot queries, from building
    // the answer until it is handed to the server.
    if (request.functionNo == ServerFunction::QuoteSnapshots ||
        request.functionNo == ServerFunction::ArbitQuoteSnapshots) {
        marketOrder.lock();
    }
    Answer answer;
    // A scripted return code replaces the real work: Respond is not called and nothing is booked.
    // Code -1 carries an error text, 1 carries neither text nor body, and other codes carry a
    // refusal table.
    if (reaction && reaction->returnCode != 0) {
        answer.returnCode = reaction->returnCode;
        if (answer.returnCode == -1) {
            answer.errorText = reaction->errorInfo;
        } else if (answer.returnCode != 1) {
            answer.body = Refuse(reaction->errorNo, reaction->errorInfo).body;
        }
    } else {
        answer = Respond(request);
    }
    keep();
    // From here on the message is the answer, so whatever is needed from the request must have
    // been copied into request before.
    message->TurnIntoAnswer();
    message->ItemByTag(kTagReturnCode)->SetItemInt(answer.returnCode, 0);
    message->ItemByTag(kPeerTagBody)
        ->SetItemRaw(answer.body.data(), static_cast<int>(answer.body.size()));
    if (!answer.errorText.empty()) {
        // The peer's texts are UTF-8, and this item is converted to GBK before it goes out.
        message->ItemByTag(kTagErrorText)
            ->SetItemText(GbkText::fromUtf8(answer.errorText).c_str(), 0);
    }
    if (!request.markerText.empty()) {
        message->ItemByTag(kTagMarker)->SetItemInt(request.marker, 0);
    }
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    // A reaction with return code 0 still counts here: the answer is the real one, only delayed.
    server->answer(
        link, handle,
        std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(length)),
        reaction ? reaction->delay : std::chrono::milliseconds(0));
    if (marketOrder.owns_lock()) {
        marketOrder.unlock();
    }
    // Sent after the answer has been handed over and with the market lock released.
    PushReturns(answer.returns);
    PushConditions(answer.conditionPushes);
}

// The same work as for a request from a link, called directly: no reaction, fault or record is
// involved, but the pushes do go out to the links.
TestPeer::Answer TestPeer::AnswerFor(const Request& request) {
    Answer answer = Respond(request);
    PushReturns(answer.returns);
    PushConditions(answer.conditionPushes);
    return answer;
}

// Finds the answer without sending anything; returns and condition pushes travel inside it, and
// the caller sends them. Login and logout are taken out before ForAccount, which insists on a
// known account.
TestPeer::Answer TestPeer::Respond(const Request& request) {
    if (std::optional<Answer> answer = PushRequest(request)) {
        return *std::move(answer);
    }
    if (request.functionNo == ServerFunction::Login) {
        return Login(request);
    }
    if (request.functionNo == ServerFunction::UnionAuthLogout) {
        return Ok({"error_no"}, {{"0"}});
    }
    return ForAccount(request);
}

TestPeer::Answer TestPeer::Login(const Request& request) {
    const auto field = [&](const char* name) {
        const auto found = request.fields.find(name);
        return found == request.fields.end() ? std::string() : found->second;
    };
    const std::string type = field("input_content");
    // Held until the answer is built, because account points into data_ and another link may be
    // changing the password under the same lock.
    std::lock_guard lock(stateLock_);
    // Type "1" looks up a fund account and "6" a client number. Another type finds nobody and is
    // refused like an unknown account.
    const PeerAccount* account = type == "1"   ? data_.FindAccount(field("account_content"))
                                 : type == "6" ? data_.FindClientNumber(field("account_content"))
                                               : nullptr;
    if (!account) {
        return Refuse("-51", "客户不存在");
    }
    if (account->password != field("password")) {
        return Refuse("-52", "交易密码错误");
    }
    // The bill flag comes from the account itself, so a login after ConfirmBill reports "0".
    return Ok(
        {"fund_account", "client_name", "tabconfirm_flag", "branch_no", "init_date", "last_date",
         "client_rights", "client_id", "risk_info"},
        {{account->fundAccount, account->clientName, account->billUnconfirmed, account->branchNo,
          data_.initDate, data_.lastDate, account->rights, account->clientId, account->riskInfo}});
}

// Runs a request through common checks for account, check value and password, then answers it by
// function number. stateLock_ is held throughout, so requests from several links change the
// accounts and books one at a time.
TestPeer::Answer TestPeer::ForAccount(const Request& request) {
    const auto field = [&](const char* name) {
        const auto found = request.fields.find(name);
        return found == request.fields.end() ? std::string() : found->second;
    };
    std::lock_guard lock(stateLock_);
    // Comes before the account checks because it is looked up by client number. The first account
    // with that number answers.
    if (request.functionNo == ServerFunction::UnionAuthQuery) {
        for (const PeerAccount& account : data_.accounts) {
            if (account.clientId == field("app_user_id")) {
                return Ok({"auth_id", "user_token"}, {{"AUTH-" + account.fundAccount, "TOKEN"}});
            }
        }
        return Refuse("710043", "未开通统一认证");
    }
    // The login name of the link decides the account when the request carries none.
    std::string fundAccount = field("fund_account");
    // ClientInfo goes by the login name even if the request names an account; other functions do
    // so when the account is empty or "0".
    if (request.functionNo == ServerFunction::ClientInfo || fundAccount.empty() ||
        fundAccount == "0") {
        fundAccount = AccountOfLoginName(request.loginName, request.pushLink);
    }
    // Points into data_, so passwords, the bill flag and the remark written below last for later
    // requests.
    PeerAccount* account = data_.FindAccount(fundAccount);
    if (!account) {
        return Refuse("-51", "客户不存在");
    }
    // A request without the check field passes; one that carries it must hide the right date.
    if (request.fields.count("check_field") && !HidesDate(field("check_field"), data_.initDate)) {
        return Refuse("-60", "校验信息错误");
    }
    // The plain password is compared only if the request has one and no combine_password.
    // ChangePassword is left out because its old password may be the fund password.
    const bool trade =
        request.fields.count("password") && !request.fields.count("combine_password");
    if (trade && request.functionNo != ServerFunction::ChangePassword &&
        field("password") != account->password) {
        return Refuse("-52", "交易密码错误");
    }
    switch (request.functionNo) {
    case ServerFunction::ChangePassword: {
        // A reference, so the assignment below changes the account itself. Type "1" means the fund
        // password, anything else the trading password.
        std::string& stored =
            field("password_type") == "1" ? account->fundPassword : account->password;
        if (field("password") != stored) {
            return Refuse("-52", "原密码错误");
        }
        stored = field("new_password");
        return Ok({"error_no"}, {{"0"}});
    }
    case ServerFunction::ConfirmBill:
        account->billUnconfirmed = "0";
        return Ok({"error_no"}, {{"0"}});
    case ServerFunction::QuerySystemMessages:
        // Here the trading password arrives encrypted, which is why the common check above passes
        // such requests by.
        if (DecryptText(field("combine_password")) != account->password) {
            return Refuse("-52", "交易密码错误");
        }
        return Ok({"last_date", "remark"}, {{data_.lastDate, data_.notice}});
    case ServerFunction::CheckFundPassword:
        if (field("fund_password") != account->fundPassword) {
            return Refuse("-53", "资金密码错误");
        }
        return Ok({"error_no"}, {{"0"}});
    case ServerFunction::SetReservedInfo:
        // Kept with the account and given back by QueryReservedIdentity.
        account->identityText = field("remark");
        return Ok({"error_no"}, {{"0"}});
    case ServerFunction::ClientInfo:
        return Ok({"last_login_info"}, {{data_.lastLogin}});
    case ServerFunction::QueryTradeAccountInfo: {
        Rows rows;
        for (const PeerTradingCode& code : data_.tradingCodes) {
            if (code.fundAccount == account->fundAccount) {
                rows.push_back({code.exchange, code.seatNo, code.futuresAccount, code.rights,
                                code.restricts, code.mainFlag});
            }
        }
        return Ok({"futu_exch_type", "seat_no", "futures_account", "futures_rights",
                   "futures_restricts", "main_flag"},
                  rows);
    }
    case ServerFunction::GetMarginSettings: {
        // A missing or unreadable row count means 200 rows; 0 gives an empty page.
        const int pageRows = PeerToInt(field("request_num"), 200);
        const std::string position = field("futu_position_str");
        std::size_t next = 0;
        // The position is exchange and code of the last row the client has, and the page starts
        // behind it. With 450 contracts and 200 rows a page, the client gets 200, 200 and 50. An
        // unknown position leaves next at the end and gives an empty page.
        if (!position.empty()) {
            next = data_.contracts.size();
            for (std::size_t i = 0; i < data_.contracts.size(); ++i) {
                if (data_.contracts[i].exchange + data_.contracts[i].code == position) {
                    next = i + 1;
                }
            }
        }
        Rows rows;
        for (std::size_t i = next;
             i < data_.contracts.size() && rows.size() < static_cast<std::size_t>(pageRows); ++i) {
            const PeerContract& c = data_.contracts[i];
            rows.push_back({c.exchange, c.code, c.name, c.lotsPerHand, c.priceStep, c.holdUnit,
                            c.volumeLimit, c.openMarginRatio, c.dropUnit, c.exchange + c.code});
        }
        return Ok({"futu_exch_type", "contract_code", "contract_name", "amount_per_hand",
                   "futu_price_step", "hold_unit", "limited_amount", "open_bail_ratio", "drop_unit",
                   "futu_position_str"},
                  rows);
    }
    case ServerFunction::GetExchangeTime: {
        // Read once, so the exchanges' times in one answer refer to the same moment.
        const std::int64_t now = MillisecondsOfLocalDay();
        Rows rows;
        for (const PeerClock& clock : data_.clocks) {
            // The difference is taken off the time and sent beside it, so adding the two gives
            // local time plus the offset. With offset 0 and difference 2000, 09:30:15.250 goes out
            // as "093013250" and "2000".
            rows.push_back({clock.exchange, ClockText(now + clock.offsetMs - clock.diffTime),
                            std::to_string(clock.diffTime)});
        }
        return Ok({"futu_exch_type", "curr_time", "futu_diff_time"}, rows);
    }
    case ServerFunction::GetCfmmcKey:
        // The key leaves the peer encrypted by EncryptText, while the company and key numbers go
        // as they are.
        return Ok({"company_id", "cfmmc_key", "key_id"},
                  {{data_.cfmmcCompanyId, EncryptText(data_.cfmmcKey), data_.cfmmcKeyId}});
    case ServerFunction::QueryReservedIdentity:
        return Ok({"remark"}, {{account->identityText}});
    default: {
        // The books are asked in turn: bank, agents, conditions, orders. The first that knows the
        // function answers, and an empty reply passes it on. The bank also gets orders_ to work
        // with.
        std::optional<PeerOrderBook::Reply> reply =
            bank_.answer(request.functionNo, account->fundAccount, request.fields,
                         account->fundPassword, data_.initDate, orders_);
        if (!reply) {
            reply = agents_.Answer(request.functionNo, account->fundAccount, request.fields);
        }
        if (!reply) {
            std::vector<PeerConditionBook::Push> pushes;
            // Conditions have a reply of their own kind with pushes beside it, so they are
            // answered here and do not join the common path below. When the request is refused,
            // the pushes are discarded.
            if (auto condition = conditions_.Answer(request.functionNo, account->fundAccount,
                                                    request.fields, pushes)) {
                if (!condition->accepted) {
                    return Refuse(condition->errorNo, condition->errorInfo);
                }
                Answer answer = Ok(condition->fields, condition->rows);
                answer.conditionPushes = std::move(pushes);
                return answer;
            }
            reply = orders_.Answer(request.functionNo, account->fundAccount, request.fields);
        }
        if (reply) {
            if (!reply->accepted) {
                return Refuse(reply->errorNo, reply->errorInfo);
            }
            Answer answer = Ok(reply->fields, reply->rows);
            // The returns the books produced ride along in the answer, to be pushed by the caller
            // after it.
            answer.returns = std::move(reply->returns);
            return answer;
        }
        // None of the books knows the function, so the refusal names its number.
        return Refuse("-1", "功能号不存在[" + std::to_string(request.functionNo) + "]");
    }
    }
}
