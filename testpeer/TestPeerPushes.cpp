// The push server of the test peer: subscriptions, quote snapshots, the market's
// quote pushes, order and fill returns, system messages and condition-order pushes.
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <functional>

#include "BizPacket.h"
#include "PeerPushRecords.h"
#include "ServerFunctions.h"
#include "TestPeer.h"
#include "Z4Server.h"

namespace {

// Every row's value of one field of a format-2 request body.
std::vector<std::string> Column(const std::string& body, const char* field) {
    // A body that is empty, cannot be opened, carries no dataset or lacks the field gives an empty
    // list. A snapshot request with such a body is therefore answered with a snapshot of no
    // records, not with an error.
    std::vector<std::string> values;
    if (body.empty()) {
        return values;
    }
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    try {
        reader->Open(body.data(), body.size());
    } catch (const EBizPacketError&) {
        return values;
    }
    if (reader->GetDatasetCount() <= 0 || !reader->FieldExists(field)) {
        return values;
    }
    for (reader->First(); !reader->Eof(); reader->Next()) {
        values.push_back(reader->GetField(field)->AsString());
    }
    return values;
}

// The record of a code's current quote of the push type; nothing for an unknown code.
using RecordOf = std::function<std::optional<std::string>(const std::string&)>;

// Any type other than Quotes is served from the arbitrage quotes. The returned function keeps a
// reference to the order book, so it must not outlive the book, and it reads the quote at the
// moment it is called.
RecordOf RecordOfType(PeerOrderBook& orders, int pushType) {
    if (pushType == PeerPushRecords::Quotes) {
        return [&orders](const std::string& code) -> std::optional<std::string> {
            const auto tick = orders.Quote(code);
            return tick ? std::optional(PeerPushRecords::QuoteRecord(*tick)) : std::nullopt;
        };
    }
    return [&orders](const std::string& code) -> std::optional<std::string> {
        const auto tick = orders.ArbitQuote(code);
        return tick ? std::optional(PeerPushRecords::ArbitRecord(*tick)) : std::nullopt;
    };
}

// Unknown codes are left out, so the result can be shorter than the list asked for. The order of
// the codes is kept, and a code given twice yields two records.
std::vector<std::string> RecordsOf(const std::vector<std::string>& codes,
                                   const RecordOf& recordOf) {
    std::vector<std::string> records;
    for (const std::string& code : codes) {
        if (std::optional<std::string> record = recordOf(code)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

TestPeer::Answer Accepted(std::string body) {
    TestPeer::Answer answer;
    answer.body = std::move(body);
    return answer;
}

} // namespace

// Answers the four function numbers of the push side; nothing is returned for any other number,
// which leaves the request to the caller.
std::optional<TestPeer::Answer> TestPeer::PushRequest(const Request& request) {
    switch (request.functionNo) {
    case ServerFunction::Subscribe:
    case ServerFunction::Unsubscribe:
        // A link subscribes under its own login name only.
        if (request.pushLink && request.namedLoginName != request.loginName) {
            TestPeer::Answer refused;
            refused.returnCode = -1;
            refused.errorText = "主推登录名不符";
            return refused;
        }
        // On a link that is not a push link the request is accepted all the same, but no
        // subscription changes.
        if (request.pushLink) {
            pushes_.Apply(request.link, request.functionNo == ServerFunction::Subscribe,
                          request.pushType, request.body.data(), request.body.size());
        }
        return Accepted(std::string());
    case ServerFunction::QuoteSnapshots:
        return Accepted(PeerPushRecords::SnapshotBody(
            RecordsOf(Column(request.body, "contract_code"),
                      RecordOfType(orders_, PeerPushRecords::Quotes))));
    case ServerFunction::ArbitQuoteSnapshots:
        return Accepted(PeerPushRecords::SnapshotBody(
            RecordsOf(Column(request.body, "arbicontract_id"),
                      RecordOfType(orders_, PeerPushRecords::ArbitQuotes))));
    default:
        return std::nullopt;
    }
}

// Stops and joins the running ticker before starting another, so two tickers never step the market
// together. A rate of zero or less just leaves it stopped. The ticker's own thread must not call
// this, as it would join itself.
void TestPeer::SetQuoteRate(double stepsPerSecond) {
    std::lock_guard lock(marketTickerLock_);
    if (marketTicker_.joinable()) {
        marketTicker_.request_stop();
        marketTicker_.join();
    }
    if (stepsPerSecond > 0) {
        marketTicker_ = std::jthread(
            [this, stepsPerSecond](std::stop_token stop) { RunMarket(stop, stepsPerSecond); });
    }
}

void TestPeer::RunMarket(std::stop_token stop, double stepsPerSecond) {
    // The time between two steps: 4 steps a second give 250 ms. The rate must be above zero, which
    // SetQuoteRate checks before it starts the thread.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / stepsPerSecond));
    std::mutex sleepLock;
    std::condition_variable_any wake;
    auto next = std::chrono::steady_clock::now() + interval;
    std::unique_lock lock(sleepLock);
    // The predicate is constantly false, so the wait returns false both when the deadline passes
    // and when a stop is requested; the second condition tells the two apart. Passing the stop
    // token lets a stop end the sleep at once instead of after a whole interval.
    while (!wake.wait_until(lock, stop, next, [] { return false; }) && !stop.stop_requested()) {
        // A frozen market moves on where it stood.
        if (!Frozen())
            StepMarket();
        // The deadline moves on from the last deadline, not from the present time, so the work of
        // a step does not slow the rate. It also moves while the market is frozen, so the steps
        // skipped then are not made up in a burst.
        next += interval;
    }
}

void TestPeer::SeedMarket(std::uint32_t seed) {
    std::lock_guard order(marketOrderLock_);
    orders_.SeedMarket(seed);
}

// The lock covers only the book's step and is released before anything is sent, so a slow link
// does not hold up others who want to move the market. Quotes go out first, then the returns the
// step caused, and last the conditions are checked against the new prices.
void TestPeer::StepMarket() {
    std::unique_lock order(marketOrderLock_);
    const std::vector<PeerOrderBook::ReturnEvent> events = orders_.StepMarket();
    order.unlock();
    PushQuotes();
    PushReturns(events);
    TriggerConditions();
}

// Places an ordinary order for each condition the book reports as triggered, under the condition's
// account, and reports the outcome to that account.
void TestPeer::TriggerConditions() {
    const auto last = [this](const std::string& code) -> std::optional<double> {
        const std::optional<PeerMarket::Tick> tick = orders_.Quote(code);
        return tick ? std::optional<double>(tick->last) : std::nullopt;
    };
    for (const PeerConditionBook::Triggered& triggered : conditions_.Check(last)) {
        std::optional<PeerOrderBook::Reply> reply =
            orders_.Answer(ServerFunction::PlaceEntrust, triggered.account, triggered.orderFields);
        const bool accepted = reply && reply->accepted;
        // The detail is the first cell of the reply's first row for an accepted order, the error
        // text for a refused one, and a fixed text when there was no reply at all. An accepted
        // reply must therefore carry at least one row.
        const std::string detail = !reply     ? std::string("委托失败")
                                   : accepted ? reply->rows.at(0).at(0)
                                              : reply->errorInfo;
        // The condition's own push precedes the returns of the order it placed.
        PushConditions({conditions_.Placed(triggered.sysNo, accepted, detail)});
        if (accepted) {
            PushReturns(reply->returns);
        }
    }
}

// The branch comes from the account's data and is 0 when the account is unknown or its branch text
// does not start with a number.
void TestPeer::PushConditions(const std::vector<PeerConditionBook::Push>& pushes) {
    for (const PeerConditionBook::Push& push : pushes) {
        const PeerAccount* account = data_.FindAccount(push.account);
        const int branch = account ? std::atoi(account->branchNo.c_str()) : 0;
        PushConditionPush(push.account, branch, 1, 1, push.sysNo, push.raw);
    }
}

// Returns false and changes nothing when the code has no quote. Otherwise it follows the same
// sequence as a market step, so quotes go out for all subscribed codes, not just for the one whose
// price was set.
bool TestPeer::SetMarketPrice(const std::string& code, double price) {
    if (!orders_.Quote(code)) {
        return false;
    }
    std::unique_lock order(marketOrderLock_);
    const std::vector<PeerOrderBook::ReturnEvent> events = orders_.SetMarketPrice(code, price);
    order.unlock();
    PushQuotes();
    PushReturns(events);
    TriggerConditions();
    return true;
}

// Steps the market back to back on the caller's thread, without the ticker's pauses or its check
// for a freeze. The result counts quote records, not messages: 10 steps to one link with 3 known
// codes give 30 if each message is taken.
std::size_t TestPeer::PushQuoteBurst(std::size_t steps) {
    std::size_t pushed = 0;
    for (std::size_t step = 0; step < steps; ++step) {
        std::unique_lock order(marketOrderLock_);
        const std::vector<PeerOrderBook::ReturnEvent> events = orders_.StepMarket();
        order.unlock();
        pushed += PushQuotes(true);
        PushReturns(events);
        TriggerConditions();
    }
    return pushed;
}

// Sends each subscribed link one message per push type, holding the records of all its codes of
// that type, and returns the number of records sent. Without a push server nothing is sent and the
// result is 0.
std::size_t TestPeer::PushQuotes(bool waitForRoom) {
    if (!push_) {
        return 0;
    }
    using namespace PeerPushRecords;
    // Lets the retry below end when the link has closed; a failed push alone does not say whether
    // trying again can still succeed.
    const auto linkLasts = [this](PeerPushes::LinkId link) {
        const std::vector<Z4LinkId> links = push_->links();
        return std::find(links.begin(), links.end(), link) != links.end();
    };
    std::size_t pushed = 0;
    for (const int type : {Quotes, ArbitQuotes}) {
        const RecordOf recordOf = RecordOfType(orders_, type);
        const std::vector<std::string> known =
            type == Quotes ? orders_.MarketCodes() : orders_.ArbitCodes();
        for (const auto& [link, codes] : pushes_.QuoteSubscribers(type, known)) {
            const std::vector<std::string> records = RecordsOf(codes, recordOf);
            if (records.empty()) {
                continue;
            }
            const std::string message = PushMessage(type, QuoteBody(records));
            bool sent = push_->push(link, message);
            // Without waitForRoom a message that is not taken is dropped and its records are not
            // counted. With it the same message is offered again every 50 microseconds or so until
            // it is taken or the link is gone.
            while (!sent && waitForRoom && linkLasts(link)) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                sent = push_->push(link, message);
            }
            pushed += sent ? records.size() : 0;
        }
    }
    return pushed;
}

// Returns the number of links that took the message, not the number subscribed. A link that does
// not take it is passed over without a retry.
std::size_t TestPeer::PushToAccount(int pushType, const std::string& account, int branch,
                                    const std::string& body) {
    if (!push_) {
        return 0;
    }
    const std::string message = PeerPushRecords::PushMessage(pushType, body);
    std::size_t pushed = 0;
    for (const PeerPushes::LinkId link : pushes_.AccountSubscribers(pushType, account, branch)) {
        pushed += push_->push(link, message) ? 1 : 0;
    }
    return pushed;
}

// On release the flag is cleared and the backlog taken out under one lock, so an event filed by
// another thread is either in this backlog or sent directly by PushReturns, never stranded. When
// the hold begins, the list stays empty and nothing is pushed.
void TestPeer::HoldDealReturns(bool hold) {
    std::vector<PeerOrderBook::ReturnEvent> held;
    {
        std::lock_guard lock(heldDealsLock_);
        holdDeals_ = hold;
        if (!hold) {
            held.swap(heldDeals_);
        }
    }
    PushReturnsNow(held);
}

// Works as HoldDealReturns does, for events without a fill. The two holds are independent, so
// fills can go out while the status returns wait, or the other way round.
void TestPeer::HoldStatusReturns(bool hold) {
    std::vector<PeerOrderBook::ReturnEvent> held;
    {
        std::lock_guard lock(heldDealsLock_);
        holdStatuses_ = hold;
        if (!hold) {
            held.swap(heldStatuses_);
        }
    }
    PushReturnsNow(held);
}

// Sorts the events by whether they carry a fill and keeps back the kinds on hold. Those sent at
// once keep their order, but they can overtake an earlier event of the held kind.
void TestPeer::PushReturns(const std::vector<PeerOrderBook::ReturnEvent>& events) {
    std::vector<PeerOrderBook::ReturnEvent> now;
    {
        std::lock_guard lock(heldDealsLock_);
        for (const PeerOrderBook::ReturnEvent& event : events) {
            if (event.fill ? holdDeals_ : holdStatuses_) {
                (event.fill ? heldDeals_ : heldStatuses_).push_back(event);
            } else {
                now.push_back(event);
            }
        }
    }
    // Outside the lock: the links' threads push their returns side by side.
    PushReturnsNow(now);
}

// Sends without looking at the holds, which is why the release of a backlog calls it directly.
// Each event goes to the links subscribed to trade returns for its own fund account.
void TestPeer::PushReturnsNow(const std::vector<PeerOrderBook::ReturnEvent>& events) {
    for (const PeerOrderBook::ReturnEvent& event : events) {
        const PeerAccount* account = data_.FindAccount(event.entrust.fundAccount);
        const int branch = account ? std::atoi(account->branchNo.c_str()) : 0;
        PushToAccount(PeerPushRecords::TradeReturns, event.entrust.fundAccount, branch,
                      PeerPushRecords::ReturnBody(event));
    }
}

std::size_t TestPeer::PushSystemMessage(int level, const std::string& text,
                                        const std::string& account, int branch) {
    return PushToAccount(PeerPushRecords::SystemMessages, account, branch,
                         PeerPushRecords::SystemMessageBody(level, text));
}

std::size_t TestPeer::PushConditionPush(const std::string& account, int branch, int type,
                                        int dataType, int conditionSysNo, const std::string& raw) {
    return PushToAccount(PeerPushRecords::ConditionPushes, account, branch,
                         PeerPushRecords::ConditionBody(type, dataType, conditionSysNo, raw));
}

// Adds up only the links the push server lists at this moment, so whatever is still recorded for a
// closed link does not count.
std::size_t TestPeer::SubscriptionCount() const {
    std::size_t count = 0;
    if (push_) {
        for (const Z4LinkId link : push_->links()) {
            count += pushes_.Count(link);
        }
    }
    return count;
}
