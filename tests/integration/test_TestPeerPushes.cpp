/*
 * Runs the client's real push link against a test peer over loopback and checks what arrives. A
 * test subscribes through the link, then moves the market or places orders directly on the peer;
 * the peer's pushes travel back over the link to a recording receiver, whose lists the test
 * compares with the peer's own book and query answers. The receiver is filled while the test runs,
 * so its lists sit behind one lock and tests wait for a count before they read. To show that
 * something did not arrive, tests push a marker message and wait for it, which relies on the link
 * keeping its messages in order.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "EsbTags.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "IReceiveRouting.h"
#include "PeerPushRecords.h"
#include "PushIssueType.h"
#include "PushRecords.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"
#include "TestPeer.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kTestPatience = 10s; // an upper bound for a loopback push, not a measurement

// What the client's receive events hand on: records as the workers get them and the
// system-message entries.
class RecordingReceiver : public IReceiveRouting, public IReceiveForwarding, public IPushTargets {
public:
    // One record as it was handed on, copied byte by byte, since the caller's buffer need not
    // outlast the call.
    struct Item {
        QueueKind kind;
        std::string bytes;
    };

    ReceiveModes Modes() const override { return {}; }
    // The same account that SetUp() gives the host, so client and receiver agree on whose returns
    // these are.
    int FundAccountNumber() const override { return 80001; }
    void CheckServerLog(const std::string&, int, int) override {}
    // Counts records that take the plug-in's way instead of the queues; the snapshot test expects
    // none.
    void ForwardToEntrustPlugin(const void*, int, int, int) override { ++elsewhere; }
    void ForwardToClientCondition(const void*, int, int) override {}
    void ServerConditionAnswer(const void*, int, int, int) override {}
    void SendToOutside(OutsideLibrary, const void*, int, int, int) override {}
    void QueryFund() override {}
    // Quotes and returns go into one list, not one for each queue, so tests can check the order of
    // arrival across kinds, such as a status return before its deal return.
    void EnqueueQuote(const void* data, int length, QueueKind kind) override {
        Add(kind, data, length);
    }
    void EnqueueBack(const void* data, int length, QueueKind kind) override {
        Add(kind, data, length);
    }
    // Messages are kept apart from the items, so a marker never changes an item count a test
    // compares.
    void AppendSystemMessage(const QString& entry) override {
        std::lock_guard lock(itemsLock_);
        messages.push_back(entry);
        arrived_.notify_all();
    }

    // Waits until `count` items of the kind (all kinds: none given) arrived.
    bool WaitForItems(std::size_t count, std::optional<QueueKind> kind = std::nullopt) {
        std::unique_lock lock(itemsLock_);
        // The count is of everything since the receiver was made, not since the call, so a second
        // wait must name the running total. The predicate is tested before sleeping, so items that
        // came earlier satisfy it at once; false means the time ran out.
        return arrived_.wait_for(lock, kTestPatience, [&] { return CountLocked(kind) >= count; });
    }
    bool WaitForMessages(std::size_t count) {
        std::unique_lock lock(itemsLock_);
        return arrived_.wait_for(lock, kTestPatience, [&] { return messages.size() >= count; });
    }
    // Gives a copy, so that a test can walk the list while more records arrive.
    std::vector<Item> Items() {
        std::lock_guard lock(itemsLock_);
        return items_;
    }
    std::vector<QString> Messages() {
        std::lock_guard lock(itemsLock_);
        return messages;
    }
    std::size_t Count(std::optional<QueueKind> kind = std::nullopt) {
        std::lock_guard lock(itemsLock_);
        return CountLocked(kind);
    }
    // Gives the records of one kind in order of arrival. An item whose size is not exactly that of
    // the record is left out, so a record of the wrong length shows up as a missing one in the
    // tests that compare the number of records.
    template <typename Record> std::vector<Record> Records(QueueKind kind) {
        std::vector<Record> records;
        for (const Item& item : Items()) {
            if (item.kind == kind && item.bytes.size() == sizeof(Record)) {
                Record record;
                // Copied instead of cast, because the bytes of a string need not be aligned for
                // the record. This needs a record type that can be copied as plain bytes.
                std::memcpy(&record, item.bytes.data(), sizeof record);
                records.push_back(record);
            }
        }
        return records;
    }

    int elsewhere = 0;

private:
    void Add(QueueKind kind, const void* data, int length) {
        std::lock_guard lock(itemsLock_);
        items_.push_back(
            {kind, std::string(static_cast<const char*>(data), static_cast<std::size_t>(length))});
        arrived_.notify_all();
    }
    // The caller must hold itemsLock_; the mutex is not recursive, so locking here again from
    // within the wait's predicate would not work.
    std::size_t CountLocked(std::optional<QueueKind> kind) const {
        std::size_t count = 0;
        for (const Item& item : items_) {
            // The condition groups as (!kind || item.kind == *kind) ? 1 : 0, so *kind is read only
            // when a kind was given.
            count += !kind || item.kind == *kind ? 1 : 0;
        }
        return count;
    }

    // Guards both items_ and messages; the condition variable serves the waits for either, so each
    // wait tests its own count again after a wake-up.
    std::mutex itemsLock_;
    std::condition_variable arrived_;
    std::vector<Item> items_;
    std::vector<QString> messages;
};

// Puts the recorder where the link looks for its receivers; the rest of the host's behaviour is
// inherited.
class PushHost : public FakeCommHost {
public:
    ReceivingSide Receivers() override { return ReceivingSide::Of(receiver); }
    RecordingReceiver receiver;
};

// Turns a fixed-width GBK field into UTF-8 for comparison with the literals here. strnlen stops at
// the width, since a text that fills its field has no closing zero.
std::string Text(const char* field, std::size_t width) {
    return GbkText::toUtf8(std::string(field, strnlen(field, width)));
}

// The client's push link against a peer whose market a test steps by hand.
class TestPeerPushes : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own copy of the data, so the contracts added below stay within this test.
        std::optional<PeerData> data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        // Two codes where one ends the other: subscriptions match whole codes only.
        data->contracts.push_back(
            {"F2", "c2501", "玉米2501", "10", "1", "1", "1000", "0.06", "1", "2500", "2300"});
        data->contracts.push_back(
            {"F3", "sc2501", "原油2501", "1000", "0.1", "1", "500", "0.1", "1", "620", "560"});
        peer = std::make_unique<TestPeer>(*data);
        peer->SeedMarket(7);
        ASSERT_TRUE(peer->Start());
        host.SetOperatorText(OperatorField::PushServer, "127.0.0.1");
        host.SetOperatorText(OperatorField::FundAccount, "80001");
        // Read once the peer has started. Address, account and port must all be in the host before
        // Connect(), which builds the link's endpoint from it.
        host.pushPort = peer->PushPort();
        push = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        // A plain pointer beside the owning one; TearDown() clears it after the link is gone.
        host.pushLink = push.get();
        Connect();
    }

    void TearDown() override {
        // The link's events may still read the host until the link is gone.
        push.reset();
        host.pushLink = nullptr;
        // Stopped last, when no link is left that could report the stop to the host as a drop.
        peer->Stop();
    }

    // Also called again after a drop, to make a fresh link. The assertion leaves only this
    // function, so a caller's next steps still run after a failed connect, though the test counts
    // as failed.
    void Connect() {
        // The endpoint has to be set before the new link is made, and the link made before it can
        // connect.
        push->ConfigurePush(LinkEndpoint::PushOf(host, host), LinkProxy{});
        push->NewPushLink();
        ASSERT_EQ(push->ConnectPush(), 0);
    }

    // Sends a push-link request as the client's senders build it and waits for the
    // peer's answer, so that the peer has taken it in before the test goes on.
    std::string Request(int functionNo, int pushType,
                        const std::function<void(TBizPacker&)>& pack) {
        const auto packer = CreateBizPacker(TBizFormat::Format2);
        pack(*packer);
        const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
        // 620001 subscribes and 620002 cancels. Both carry a login name and a push type in the
        // message and their body under its own tag; the snapshot queries 620200 and 620201 have
        // neither and use the ordinary body tag.
        const bool subscription = functionNo == 620001 || functionNo == 620002;
        if (subscription) {
            const std::string name =
                namedLogin.value_or(host.OperatorText(OperatorField::PushLoginName));
            message->ItemByTag(EsbTags::LoginName)->SetItemText(name.c_str(), 1);
            message->ItemByTag(EsbTags::PushType)->SetItemInt(pushType, 0);
        }
        message->ItemByTag(subscription ? EsbTags::SubscriptionBody : EsbTags::Body)
            ->SetItemRaw(packer->GetBuffer(), static_cast<int>(packer->GetLength()));
        int length = 0;
        const void* bytes = message->PacketBytes(&length);
        const auto connection = push->GetPushLink();
        const int handle = connection->SendPacket(bytes, length, Z4_SEND_WAIT_ANSWER);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the asserting
        // form. The run goes on after a failure, hence the test for a null answer further down.
        EXPECT_GT(handle, 0);
        void* answer = nullptr;
        int answerLength = 0;
        // The handle ties this call to the answer of this one request, while pushes that arrive on
        // the same link go to the receiver.
        EXPECT_EQ(connection->ReceivePacket(handle, &answer, &answerLength, 5000, 0), 0);
        const auto loaded = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        // No answer, or one that cannot be loaded, gives an empty text, the same as an answer
        // without a body.
        if (!answer || loaded->LoadPacket(answer, answerLength) != 0) {
            return std::string();
        }
        int bodyLength = 0;
        const void* body = loaded->ItemByTag(EsbTags::Body)->ItemRaw(&bodyLength, 0);
        // Copied into a string by length, because the packed body holds zero bytes and the message
        // that holds it ends with this function.
        return body ? std::string(static_cast<const char*>(body), bodyLength) : std::string();
    }

    // The push type goes both into the message head and into the packed body. With `on` false the
    // same body cancels the codes instead.
    void SubscribeQuotes(const std::vector<std::string>& codes, int pushType, bool on = true) {
        Request(on ? 620001 : 620002, pushType,
                [&](TBizPacker& p) { TPreParePack::PackQuoteCodes(p, codes, pushType); });
    }
    // Takes the packing function as a pointer, so one helper serves trade returns, system messages
    // and condition pushes, which differ here only in packer and push type. Account and branch
    // pick whose pushes are wanted.
    void SubscribeAccount(void (*pack)(TBizPacker&, const std::string&, const std::string&),
                          int pushType, const std::string& account, const std::string& branch) {
        Request(620001, pushType, [&](TBizPacker& p) { pack(p, account, branch); });
    }
    // Messages on one link keep their order: once this marker is in, every push the
    // peer sent before it is in too.
    void Marker() {
        // Counted before the push; taken afterwards, the count could already include the marker
        // and the wait would ask for one message too many.
        const std::size_t seen = host.receiver.Messages().size();
        // Exactly one link must be reached, so a test that uses the marker first subscribes to
        // system messages with account "0" and branch "0".
        ASSERT_EQ(peer->PushSystemMessage(0, "marker"), 1u);
        ASSERT_TRUE(host.receiver.WaitForMessages(seen + 1));
    }

    // Asks the peer directly, past the link, so the answer is there on return, while the pushes
    // the request causes still travel over the link and have to be waited for.
    TestPeer::Answer Trade(int functionNo, std::map<std::string, std::string> fields) {
        TestPeer::Request request;
        request.functionNo = functionNo;
        request.fields = std::move(fields);
        // Set after the caller's fields were taken over, so these two replace any account or
        // password among them.
        request.fields["fund_account"] = "80001";
        request.fields["password"] = "111111";
        return peer->AnswerFor(request);
    }

    // Reads one field of one row, the first unless told otherwise, and unpacks the body anew at
    // each call. A longer look at one answer is better served by a reader of its own, as the order
    // test does.
    static std::string Field(const std::string& body, const char* name, int row = 0) {
        const auto reader = CreateBizUnpacker(body.data(), body.size());
        reader->Open(body.data(), body.size());
        reader->MoveTo(row);
        return reader->GetField(std::string_view(name))->AsString();
    }

    // Declared first and so destroyed last: the link holds on to the host and must go before it.
    PushHost host;
    std::optional<std::string> namedLogin; // item 10 of the subscriptions, when not the link's
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TFuturesZ4Comm> push;
};

TEST_F(TestPeerPushes, QuotesDecodeToTheMarketsPricesWithinTheLimits) {
    SubscribeQuotes({"m2501", "i2501"}, PushIssueType::Quotes);
    // Two codes are subscribed and each step pushes one quote of each, so after step n there are
    // 2n records.
    for (int step = 1; step <= 20; ++step) {
        peer->StepMarket();
        // Waiting at every step keeps the market still until its quotes are in; otherwise the
        // peer's book could already be a step ahead of the records compared with it.
        ASSERT_TRUE(host.receiver.WaitForItems(2 * step, QueueKind::Quote)) << step;
        const auto quotes = host.receiver.Records<THqData>(QueueKind::Quote);
        // The last two records are this step's. Their code is read from the record, so the loop
        // does not depend on which contract comes first.
        for (const THqData& quote : {quotes[quotes.size() - 2], quotes.back()}) {
            const std::string code = Text(quote.ContractCode, 13);
            const auto tick = peer->Orders().Quote(code);
            ASSERT_TRUE(tick) << code;
            // Exact comparison of doubles is right here, as the price travels as bytes and is not
            // recalculated.
            EXPECT_EQ(quote.CurrentPrice, tick->last) << code;
            EXPECT_GE(quote.CurrentPrice, quote.DownLimitPrice) << code;
            EXPECT_LE(quote.CurrentPrice, quote.UpLimitPrice) << code;
            const double ticks = quote.CurrentPrice / tick->step;
            // The price must be a whole number of price steps. The quotient of two doubles can
            // miss the whole number by a rounding error, hence the small tolerance.
            EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << code;
            EXPECT_EQ(quote.Direction, quote.CurrentPrice - quote.PreSquarePrice) << code;
            EXPECT_EQ(quote.BuyAmount1, tick->bids[0].volume) << code;
            // The record keeps the best price level in fields of its own, so its arrays start at
            // the second level: SellLevels[3] is asks[4], and BuyLevels[0] is bids[1].
            EXPECT_EQ(quote.SellLevels[3].Price, tick->asks[4].price) << code;
            EXPECT_EQ(quote.BuyLevels[0].Amount, tick->bids[1].volume) << code;
            EXPECT_LE(quote.LowPrice, quote.CurrentPrice) << code;
            EXPECT_GE(quote.HighPrice, quote.CurrentPrice) << code;
            if (code == "m2501") {
                EXPECT_STREQ(quote.ExchType, "F2");
                EXPECT_EQ(quote.UpLimitPrice, 3300);
                EXPECT_EQ(quote.DownLimitPrice, 2900);
                // At the lower limit of 2900 a bid one step below would lie outside the limits, so
                // the rule "best bid = price - 1" is checked only above it.
                if (quote.CurrentPrice > 2900) {
                    EXPECT_EQ(quote.BuyPrice1, quote.CurrentPrice - 1);
                }
            } else {
                EXPECT_EQ(code, "i2501");
                EXPECT_EQ(quote.UpLimitPrice, 880.5);
                EXPECT_EQ(quote.DownLimitPrice, 760);
            }
        }
    }
    // 2 codes times 20 steps. No kind is given, so this also shows that nothing but quotes
    // arrived.
    EXPECT_EQ(host.receiver.Count(), 40u);
}

TEST_F(TestPeerPushes, ASubscriptionMatchesTheWholeCodeOnly) {
    SubscribeQuotes({"c2501"}, PushIssueType::Quotes);
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    // Moves the contract whose code ends in the subscribed one; if codes were compared by their
    // ends, its quotes would come too.
    ASSERT_TRUE(peer->SetMarketPrice("sc2501", 600));
    ASSERT_TRUE(peer->SetMarketPrice("c2501", 2400));
    peer->StepMarket();
    Marker();
    const auto quotes = host.receiver.Records<THqData>(QueueKind::Quote);
    // Each of the three market changes pushes one quote of c2501, the first as well, although it
    // moved only sc2501. That makes index 1 the quote of the move to 2400.
    ASSERT_EQ(quotes.size(), 3u);
    for (const THqData& quote : quotes) {
        EXPECT_STREQ(quote.ContractCode, "c2501");
    }
    EXPECT_EQ(quotes[1].CurrentPrice, 2400);
}

TEST_F(TestPeerPushes, CombinationQuotesComeFromTheirLegs) {
    SubscribeQuotes({"SP m2501&m2505"}, PushIssueType::ArbitQuotes);
    peer->StepMarket();
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::ArbitQuote));
    const TArbitHqData quote = host.receiver.Records<TArbitHqData>(QueueKind::ArbitQuote).at(0);
    EXPECT_STREQ(quote.ArbitCode, "SP m2501&m2505");
    EXPECT_EQ(quote.ArbitType, '1');
    // Read after the push without a further step, so the legs still have the prices the
    // combination was made from.
    const auto near = peer->Orders().Quote("m2501");
    const auto far = peer->Orders().Quote("m2505");
    ASSERT_TRUE(near && far);
    // Selling the combination means selling the near leg at its bid and buying the far leg at its
    // ask, so the bid is the difference of the two. The ask is formed the other way round.
    EXPECT_EQ(quote.BuyPrice, near->bids[0].price - far->asks[0].price);
    EXPECT_EQ(quote.SellPrice, near->asks[0].price - far->bids[0].price);
    // The widest difference pairs the near leg's upper limit with the far leg's lower one: 3300 -
    // 2900 = 400. The lowest pairs them in reverse and gives -400, so a combination's price may be
    // negative.
    EXPECT_EQ(quote.UpLimitPrice, 3300 - 2900);
    EXPECT_EQ(quote.DownLimitPrice, 2900 - 3300);
}

TEST_F(TestPeerPushes, SnapshotsAnswerWithTheCurrentQuotes) {
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 75010));
    const std::string body = Request(620200, 0, [](TBizPacker& p) {
        TPreParePack::PackQuoteSnapshots(p, {"cu2501", "nosuch", "au2502"});
    });
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body[0], '\x21');
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    // Three codes were asked for; the unknown one gets no row and does not make the request fail.
    ASSERT_EQ(reader->GetRecordCount(), 2);
    const std::string raw = reader->GetField(std::string_view("futu_hq_raw"))->AsString();
    // The whole quote record travels inside one field, zero bytes included. Its size is checked
    // before the copy, which would otherwise read past the end of a shorter text.
    ASSERT_EQ(raw.size(), sizeof(THqData));
    THqData quote;
    std::memcpy(&quote, raw.data(), sizeof quote);
    EXPECT_STREQ(quote.ContractCode, "cu2501");
    EXPECT_EQ(quote.CurrentPrice, 75010);
    EXPECT_STREQ(quote.ExchType, "F3");

    const std::string arbit = Request(620201, 0, [](TBizPacker& p) {
        TPreParePack::PackArbitQuoteSnapshots(p, {"SP cu2501&cu2502"});
    });
    const std::string arbitRaw = Field(arbit, "futu_hq_raw");
    ASSERT_EQ(arbitRaw.size(), sizeof(TArbitHqData));
    // c_str() cuts the raw record at its first zero, which leaves the code at its start.
    EXPECT_EQ(std::string(arbitRaw.c_str()), "SP cu2501&cu2502");
}

// With no subscription and a still market nothing is pushed: the snapshot answers
// alone give the quote worker the rows' quotes, as the client's senders ask for them.
TEST_F(TestPeerPushes, SnapshotAnswersFeedTheQuoteWorkerWithPushesOff) {
    // Set before anything is asked, so that the answer must carry 3050 and not the price the data
    // file started with.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    ASSERT_TRUE(push->QueryQuoteSnapshots({"m2501", "i2501"}));
    ASSERT_TRUE(push->QueryArbitQuoteSnapshots({"SP m2501&m2505"}));
    ASSERT_TRUE(host.receiver.WaitForItems(2, QueueKind::Quote));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::ArbitQuote));
    const auto quotes = host.receiver.Records<THqData>(QueueKind::Quote);
    // The rows come in the order the codes were asked for, which the index comparisons below rely
    // on.
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_STREQ(quotes[0].ContractCode, "m2501");
    EXPECT_EQ(quotes[0].CurrentPrice, 3050);
    EXPECT_STREQ(quotes[0].ExchType, "F2");
    EXPECT_STREQ(quotes[1].ContractCode, "i2501");
    const auto arbits = host.receiver.Records<TArbitHqData>(QueueKind::ArbitQuote);
    ASSERT_EQ(arbits.size(), 1u);
    EXPECT_EQ(
        std::string(arbits[0].ArbitCode, strnlen(arbits[0].ArbitCode, sizeof arbits[0].ArbitCode)),
        "SP m2501&m2505");
    EXPECT_EQ(host.receiver.elsewhere, 0);   // no entrust plug-in loaded
    EXPECT_TRUE(host.TakeAnswers().empty()); // not also through the answer worker
}

// A snapshot gives the market as it stood when the peer made it. On the link it never
// comes after the push of a later move, or the client would keep the older price as the
// newest: with the price rising move by move, the link's quotes of the contract never
// fall. The snapshots ask for the other contracts after it, as a page does.
TEST_F(TestPeerPushes, ASnapshotNeverFollowsThePushOfALaterMove) {
    // The starting price is set before the subscription, so it causes no push and does not count
    // among the expected quotes.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2900));
    SubscribeQuotes({"m2501"}, PushIssueType::Quotes);
    std::vector<std::string> page = {"m2501"};
    for (const std::string& code : peer->Orders().MarketCodes())
        if (code != "m2501")
            page.push_back(code);
    constexpr int kMoves = 300;
    constexpr int kSnapshots = 300;
    // Moves the price while this thread asks for snapshots, so pushes and answers compete for the
    // link. Every move is one higher than the one before, which makes a late snapshot visible as a
    // fall.
    std::thread mover([&] {
        for (int move = 1; move <= kMoves; ++move)
            peer->SetMarketPrice("m2501", 2900 + move);
    });
    int asked = 0;
    // Successes are counted and not asserted one by one: leaving the test while the thread can
    // still be joined would end the whole program, so the check waits until after join().
    for (int snapshot = 0; snapshot < kSnapshots; ++snapshot)
        asked += push->QueryQuoteSnapshots(page) ? 1 : 0;
    mover.join();
    ASSERT_EQ(asked, kSnapshots);
    // One push of m2501 for each move, plus one quote for each code in each snapshot. A page of 10
    // codes, for example, makes 300 + 300 * 10 = 3300.
    const std::size_t expected = kMoves + kSnapshots * page.size();
    ASSERT_TRUE(host.receiver.WaitForItems(expected, QueueKind::Quote));
    double highest = 0;
    double last = 0;
    int falls = 0;
    for (const THqData& quote : host.receiver.Records<THqData>(QueueKind::Quote)) {
        if (Text(quote.ContractCode, sizeof quote.ContractCode) != "m2501")
            continue;
        // Equal prices are no fall, as a snapshot may repeat the price just pushed. The comparison
        // is with the highest price so far, so every quote older than one already received counts.
        falls += quote.CurrentPrice < highest ? 1 : 0;
        highest = std::max(highest, quote.CurrentPrice);
        last = quote.CurrentPrice;
    }
    EXPECT_EQ(falls, 0);
    // Whichever came last, push or snapshot, must show the final price, 2900 + 300 = 3200.
    EXPECT_EQ(last, 2900 + kMoves);
}

TEST_F(TestPeerPushes, RestingOrderFillsWhenTheMarketCrossesAndTheQueriesAgree) {
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80001",
                     "12");
    // The market stands above the buy limit of 3000, so the order rests and its first return shows
    // it unfilled.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    const TestPeer::Answer placed = Trade(1004, {{"contract_code", "m2501"},
                                                 {"futures_account", "DL80001"},
                                                 {"entrust_bs", "1"},
                                                 {"futures_direction", "1"},
                                                 {"futu_entrust_price", "3000.000"},
                                                 {"entrust_amount", "2"},
                                                 {"hedge_type", "0"}});
    ASSERT_EQ(placed.returnCode, 0);
    const int entrustNo = std::stoi(Field(placed.body, "entrust_no"));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::EntrustBack));

    // Above the limit price nothing fills; at and below it the order fills whole.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3001));
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2995));
    // The fill's status return precedes its deal return on the link, so once the deal is in, all
    // three items are.
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::TradeBack));
    const std::vector<RecordingReceiver::Item> items = host.receiver.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, QueueKind::EntrustBack);
    EXPECT_EQ(items[1].kind, QueueKind::EntrustBack);
    EXPECT_EQ(items[2].kind, QueueKind::TradeBack);

    const auto statuses = host.receiver.Records<TEntrustBackData>(QueueKind::EntrustBack);
    const std::string no = std::to_string(entrustNo);
    for (const TEntrustBackData& status : statuses) {
        EXPECT_EQ(status.entrustNo, entrustNo);
        EXPECT_EQ(status.fundAccount, 80001);
        EXPECT_EQ(status.entrustAmount, 2);
        EXPECT_EQ(Text(status.localNo, 21), no);
        EXPECT_EQ(Text(status.confirmSerial, 21), "CF" + no);
    }
    // The first return is the resting order with nothing filled, the second the same order filled
    // whole: '2' with 0 lots, then '8' with 2.
    EXPECT_EQ(statuses[0].status, '2');
    EXPECT_EQ(statuses[0].businessAmount, 0);
    EXPECT_EQ(statuses[1].status, '8');
    EXPECT_EQ(statuses[1].businessAmount, 2);

    const TTradeBackData fill = host.receiver.Records<TTradeBackData>(QueueKind::TradeBack).at(0);
    EXPECT_EQ(fill.entrustNo, entrustNo);
    EXPECT_EQ(Text(fill.tradingCode, 21), "DL80001");
    EXPECT_EQ(Text(fill.exchangeName, 11), "大商所");
    EXPECT_EQ(Text(fill.contract, 13), "m2501");
    EXPECT_EQ(Text(fill.directionText, 9), "买入");
    EXPECT_EQ(Text(fill.openCloseText, 9), "开仓");
    EXPECT_EQ(Text(fill.hedgeText, 9), "投机");
    // Filled at the order's own limit of 3000, not at the market's 2995.
    EXPECT_EQ(fill.price, 3000);
    EXPECT_EQ(fill.lots, 2);
    EXPECT_EQ(fill.fundAccount, 80001);
    EXPECT_EQ(Text(fill.localNo, 21), no);
    EXPECT_EQ(fill.totalBusinessAmount, 2);
    EXPECT_EQ(fill.status, '8');
    const std::string dealNo = Text(fill.dealNo, 21);

    // The queries show the same order, deal, position and money.
    const TestPeer::Answer entrusts = Trade(1504, {{"contract_code", "m2501"}});
    const auto entrustReader = CreateBizUnpacker(entrusts.body.data(), entrusts.body.size());
    entrustReader->Open(entrusts.body.data(), entrusts.body.size());
    // New orders follow the records the data file brought along, so the order just placed is in
    // the last row; the same holds for its deal below.
    entrustReader->Last();
    EXPECT_EQ(entrustReader->GetField(std::string_view("entrust_no"))->AsString(), no);
    EXPECT_EQ(entrustReader->GetField(std::string_view("entrust_status"))->AsString(), "8");
    EXPECT_EQ(entrustReader->GetField(std::string_view("business_amount"))->AsString(), "2");

    const TestPeer::Answer deals = Trade(1506, {});
    const auto dealReader = CreateBizUnpacker(deals.body.data(), deals.body.size());
    dealReader->Open(deals.body.data(), deals.body.size());
    dealReader->Last();
    EXPECT_EQ(dealReader->GetField(std::string_view("futu_business_no"))->AsString(), dealNo);
    EXPECT_EQ(dealReader->GetField(std::string_view("entrust_no"))->AsString(), no);
    EXPECT_EQ(dealReader->GetField(std::string_view("futu_business_price"))->AsString(), "3000");

    // The book held 2 long at 3050; 2 more at 3000 make 4 at 3025, priced at the last 2995.
    const TestPeer::Answer holds = Trade(1503, {{"contract_code", "m2501"}});
    EXPECT_EQ(Field(holds.body, "entrust_bs"), "1");
    EXPECT_EQ(Field(holds.body, "real_amount"), "4");
    EXPECT_EQ(Field(holds.body, "today_open_amount"), "4");
    // (2 * 3050 + 2 * 3000) / 4 = 3025.
    EXPECT_EQ(Field(holds.body, "futu_average_price"), "3025");
    EXPECT_EQ(Field(holds.body, "hold_balance"), "9680"); // 3025 * 10 * 4 * 0.08
    // (2995 - 3025) * 10 * 4 = -1200.
    EXPECT_EQ(Field(holds.body, "hold_profit_float"), "-1200");
    const TestPeer::Answer fund = Trade(1508, {});
    EXPECT_EQ(Field(fund.body, "bail_balance"), "9680");
    EXPECT_EQ(Field(fund.body, "hold_profit"), "-1200");
    // Only the day's resting order 1002 of the records still holds margin: 77000*5*0.08.
    EXPECT_EQ(Field(fund.body, "real_hold_balanceA"), "30800");
    // What is free to use is the account's rights less the margin of the positions and the margin
    // held by resting orders; both are taken off here to arrive at enable_balance.
    EXPECT_EQ(std::stod(Field(fund.body, "rights_balance")) - 9680 - 30800,
              std::stod(Field(fund.body, "enable_balance")));
    const TestPeer::Answer check = Trade(1002, {{"contract_code", "m2501"}});
    EXPECT_EQ(Field(check.body, "buy_amount"), "4");
    // This query gives prices with three decimals, while the deal query above gives a bare "3000";
    // the comparisons are of text, so the form matters.
    EXPECT_EQ(Field(check.body, "futu_last_price"), "2995.000");
    EXPECT_EQ(std::stod(Field(check.body, "enable_balance")),
              std::stod(Field(fund.body, "enable_balance")));
}

TEST_F(TestPeerPushes, ClosingFillAndCancelReportTheirReturns) {
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80001",
                     "12");
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    // A sell at 3060 above the market of 3050 rests, as does the buy at 2950 below it, so both
    // orders are open when the cancel is sent.
    const TestPeer::Answer close = Trade(1004, {{"contract_code", "m2501"},
                                                {"entrust_bs", "2"},
                                                {"futures_direction", "2"},
                                                {"futu_entrust_price", "3060.000"},
                                                {"entrust_amount", "1"}});
    ASSERT_EQ(close.returnCode, 0);
    const TestPeer::Answer open = Trade(1004, {{"contract_code", "m2501"},
                                               {"entrust_bs", "1"},
                                               {"futures_direction", "1"},
                                               {"futu_entrust_price", "2950.000"},
                                               {"entrust_amount", "3"}});
    ASSERT_EQ(open.returnCode, 0);
    // 2950*10*3*0.08 beside the 30800 of the records' resting order 1002.
    ASSERT_EQ(Field(Trade(1508, {}).body, "real_hold_balanceA"), "37880");
    EXPECT_EQ(Trade(1005, {{"entrust_no", Field(open.body, "entrust_no")}}).returnCode, 0);
    // The cancel gives back the 7080 of the buy at once. The resting sell closes a position and
    // holds no margin, so only the 30800 remain.
    EXPECT_EQ(Field(Trade(1508, {}).body, "real_hold_balanceA"), "30800");
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3070));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::TradeBack));
    // Four status returns are due: two for the placements, then one for the cancel and one for the
    // fill.
    ASSERT_TRUE(host.receiver.WaitForItems(4, QueueKind::EntrustBack));

    const auto statuses = host.receiver.Records<TEntrustBackData>(QueueKind::EntrustBack);
    ASSERT_EQ(statuses.size(), 4u);
    EXPECT_EQ(statuses[2].entrustNo, std::stoi(Field(open.body, "entrust_no")));
    // '6' is an order withdrawn with nothing filled, so all 3 lots count as withdrawn.
    EXPECT_EQ(statuses[2].status, '6');
    EXPECT_EQ(statuses[2].withdrawAmount, 3);
    EXPECT_EQ(statuses[3].status, '8');
    const TTradeBackData fill = host.receiver.Records<TTradeBackData>(QueueKind::TradeBack).at(0);
    EXPECT_EQ(Text(fill.directionText, 9), "卖出");
    EXPECT_EQ(Text(fill.openCloseText, 9), "平仓");
    // The market went to 3070, yet the sell is filled at its limit.
    EXPECT_EQ(fill.price, 3060);

    // One of the two long lots closed at 10 over their 3050.
    const TestPeer::Answer holds = Trade(1503, {{"contract_code", "m2501"}});
    EXPECT_EQ(Field(holds.body, "real_amount"), "1");
    const TestPeer::Answer fund = Trade(1508, {});
    // (3060 - 3050) * 10 * 1 lot = 100.
    EXPECT_EQ(Field(fund.body, "real_drop"), "100");
}

TEST_F(TestPeerPushes, HeldDealReturnsFollowTheirStatusReturnsOnRelease) {
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80001",
                     "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    // Lets one market move fill only one lot, so the order for 2 needs two moves and goes through
    // a part-filled state.
    peer->Orders().SetFillLimit("m2501", 1);
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    ASSERT_EQ(Trade(1004, {{"contract_code", "m2501"},
                           {"futures_account", "DL80001"},
                           {"entrust_bs", "1"},
                           {"futures_direction", "1"},
                           {"futu_entrust_price", "3000.000"},
                           {"entrust_amount", "2"},
                           {"hedge_type", "0"}})
                  .returnCode,
              0);
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::EntrustBack));

    peer->HoldDealReturns(true);
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2995));
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2990));
    // Without the marker a count of 0 could merely mean that the deal returns had not arrived yet.
    Marker();
    EXPECT_EQ(host.receiver.Count(QueueKind::TradeBack), 0u);
    const auto statuses = host.receiver.Records<TEntrustBackData>(QueueKind::EntrustBack);
    ASSERT_EQ(statuses.size(), 3u);
    // '7' is the part-filled state after the first move, '8' the whole fill after the second.
    EXPECT_EQ(statuses[1].status, '7');
    EXPECT_EQ(statuses[1].businessAmount, 1);
    EXPECT_EQ(statuses[2].status, '8');
    EXPECT_EQ(statuses[2].businessAmount, 2);

    peer->HoldDealReturns(false);
    ASSERT_TRUE(host.receiver.WaitForItems(2, QueueKind::TradeBack));
    const auto fills = host.receiver.Records<TTradeBackData>(QueueKind::TradeBack);
    ASSERT_EQ(fills.size(), 2u);
    // Each held return keeps the state of its own fill: the first still says part filled with 1
    // lot, although the order was complete by the time of release.
    EXPECT_EQ(fills[0].status, '7');
    EXPECT_EQ(fills[0].totalBusinessAmount, 1);
    EXPECT_EQ(fills[1].status, '8');
    EXPECT_EQ(fills[1].totalBusinessAmount, 2);
    const std::vector<RecordingReceiver::Item> items = host.receiver.Items();
    // Three status returns and two deal returns; the marker is kept among the messages and does
    // not count.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3].kind, QueueKind::TradeBack);
    EXPECT_EQ(items[4].kind, QueueKind::TradeBack);
}

// A lagging status return: the cancel is answered and booked while its return waits; the
// release pushes it, and the deal returns were never held.
TEST_F(TestPeerPushes, HeldStatusReturnsComeOnReleaseAfterTheirAnswers) {
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80001",
                     "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    peer->Orders().SetFillLimit("m2501", 1);
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    const TestPeer::Answer placed = Trade(1004, {{"contract_code", "m2501"},
                                                 {"futures_account", "DL80001"},
                                                 {"entrust_bs", "1"},
                                                 {"futures_direction", "1"},
                                                 {"futu_entrust_price", "3000.000"},
                                                 {"entrust_amount", "3"},
                                                 {"hedge_type", "0"}});
    ASSERT_EQ(placed.returnCode, 0);
    const std::string number = Field(placed.body, "entrust_no");
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::EntrustBack));

    peer->HoldStatusReturns(true);
    // One lot fills under the limit set above, which leaves 2 of the 3 lots for the cancel to
    // withdraw.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2995));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::TradeBack));
    ASSERT_EQ(Trade(1005, {{"entrust_no", number}}).returnCode, 0);
    Marker();
    // Only the return of the placement is in; those of the fill and of the cancel are being held.
    EXPECT_EQ(host.receiver.Count(QueueKind::EntrustBack), 1u);
    // '5' is an order partly filled and then withdrawn. The peer's book has it already, which
    // shows that only the return lags.
    EXPECT_EQ(peer->Orders().Entrusts("80001").back().status, '5');

    peer->HoldStatusReturns(false);
    ASSERT_TRUE(host.receiver.WaitForItems(3, QueueKind::EntrustBack));
    const auto statuses = host.receiver.Records<TEntrustBackData>(QueueKind::EntrustBack);
    ASSERT_EQ(statuses.size(), 3u);
    // Released in the order they arose: the fill of one lot first, then the cancel, which still
    // reports the 1 filled lot of 3.
    EXPECT_EQ(statuses[1].status, '7');
    EXPECT_EQ(statuses[2].status, '5');
    EXPECT_EQ(statuses[2].entrustAmount, 3);
    EXPECT_EQ(statuses[2].businessAmount, 1);
    EXPECT_EQ(std::to_string(statuses[2].entrustNo), number);
}

TEST_F(TestPeerPushes, ReturnsOfAnotherAccountStayAway) {
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80002",
                     "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    // The order goes to account 80001, while the link asked for the returns of 80002.
    ASSERT_EQ(Trade(1004, {{"contract_code", "m2501"},
                           {"entrust_bs", "1"},
                           {"futures_direction", "1"},
                           {"futu_entrust_price", "3000.000"},
                           {"entrust_amount", "1"}})
                  .returnCode,
              0);
    Marker();
    // Counts every kind, so neither status nor deal return may have come; the marker itself is not
    // an item.
    EXPECT_EQ(host.receiver.Count(), 0u);
}

TEST_F(TestPeerPushes, SystemMessagesReachTheirAddressees) {
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages,
                     "80001", "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    struct Case {
        const char* account;
        int branch;
        std::size_t links;
    };
    // The first three match one subscription each. The last two name an account and a branch that
    // nobody asked for, so they must reach no link.
    const Case cases[] = {
        {"80001", 12, 1}, {"0", 12, 1}, {"0", 0, 1}, {"80002", 12, 0}, {"0", 13, 0}};
    std::size_t expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(peer->PushSystemMessage(2, std::string("通知") + c.account, c.account, c.branch),
                  c.links)
            << c.account << c.branch;
        expected += c.links;
    }
    // The accepted pushes add up to 3, which is what the receiver should have.
    ASSERT_TRUE(host.receiver.WaitForMessages(expected));
    // Each entry is the level digit followed by the content, so level 2 with the text for account
    // 80001 begins with "2".
    EXPECT_EQ(host.receiver.Messages(),
              (std::vector<QString>{QStringLiteral("2通知80001"), QStringLiteral("2通知0"),
                                    QStringLiteral("2通知0")}));
}

TEST_F(TestPeerPushes, ConditionPushesCarryTheirFields) {
    SubscribeAccount(&TPreParePack::PackSubscribeConditionPushes, PushIssueType::ConditionPushes,
                     "80001", "12");
    // The length is given because the text has a zero in the middle; without it the string would
    // end after "cond", at 4 bytes instead of 9.
    const std::string raw("cond\0data", 9);
    ASSERT_EQ(peer->PushConditionPush("80001", 12, 3, 4, 99, raw), 1u);
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::ConditionPush));
    const TConditionPushData record =
        host.receiver.Records<TConditionPushData>(QueueKind::ConditionPush).at(0);
    EXPECT_EQ(record.type, 3);
    EXPECT_EQ(record.dataType, 4);
    EXPECT_EQ(record.conditionSysNo, 99);
    // Built with a length for the same reason, so that the bytes after the zero are compared too.
    EXPECT_EQ(std::string(record.rawData, 9), raw);
}

// A server condition order: placing it pushes its state, and the market reaching its
// trigger places the order and pushes that too.
TEST_F(TestPeerPushes, ServerConditionTriggersItsOrderAndPushesEachState) {
    SubscribeAccount(&TPreParePack::PackSubscribeConditionPushes, PushIssueType::ConditionPushes,
                     "80001", "12");
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    SubscribeAccount(&TPreParePack::PackSubscribeTradeReturns, PushIssueType::TradeReturns, "80001",
                     "12");
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    // Refused orders, each with the error number it must get. The first lacks a condition type as
    // well, yet is answered with -310 and not -311, so the trigger price is tested before the
    // type.
    const struct {
        const char* name;
        std::map<std::string, std::string> fields;
        const char* errorNo;
    } refused[] = {
        {"no trigger", {{"contract_code", "m2501"}, {"trigger_price", "0"}}, "-310"},
        {"part lots",
         {{"contract_code", "m2501"},
          {"trigger_price", "3000"},
          {"futu_entrust_price", "3000"},
          {"entrust_amount", "1.5"},
          {"condition_type", "2"},
          {"entrust_bs", "1"}},
         "-302"},
        {"no type",
         {{"contract_code", "m2501"},
          {"trigger_price", "3000"},
          {"futu_entrust_price", "3000"},
          {"entrust_amount", "1"},
          {"entrust_bs", "1"}},
         "-311"},
    };
    for (const auto& r : refused) {
        const TestPeer::Answer answer = Trade(1090, r.fields);
        EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal) << r.name;
        EXPECT_EQ(Field(answer.body, "error_no"), r.errorNo) << r.name;
    }
    const TestPeer::Answer placed = Trade(1090, {{"contract_code", "m2501"},
                                                 {"entrust_bs", "1"},
                                                 {"futures_direction", "1"},
                                                 {"condition_type", "2"},
                                                 {"trigger_price", "3000"},
                                                 {"futu_entrust_price", "3001"},
                                                 {"entrust_amount", "2"}});
    ASSERT_EQ(placed.returnCode, 0);
    const int sysNo = std::stoi(Field(placed.body, "condition_sys_no"));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::ConditionPush));

    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3010));
    // Brings in whatever the move to 3010 may have pushed, so that a count still at 1 shows the
    // condition did not fire.
    Marker();
    EXPECT_EQ(host.receiver.Count(QueueKind::ConditionPush), 1u) << "not met yet";
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2999));
    ASSERT_TRUE(host.receiver.WaitForItems(2, QueueKind::ConditionPush));
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::EntrustBack));
    const auto pushes = host.receiver.Records<TConditionPushData>(QueueKind::ConditionPush);
    const auto textOf = [](const TConditionPushData& record) {
        // The text is GBK in a field of fixed size; the bound keeps the search for its end within
        // the field.
        return GbkText::toUtf8(std::string(record.rawData, strnlen(record.rawData, 1024)));
    };
    EXPECT_EQ(pushes[0].conditionSysNo, sysNo);
    EXPECT_EQ(textOf(pushes[0]), "状态=已提交;合约=m2501");
    const auto orders = peer->Orders().Entrusts("80001");
    ASSERT_FALSE(orders.empty());
    // The triggered order is the newest in the book. Its number is not known beforehand, so it is
    // taken from there to build the expected push text.
    const std::string entrustNo = std::to_string(orders.back().entrustNo);
    EXPECT_EQ(orders.back().code, "m2501");
    EXPECT_EQ(orders.back().lots, 2);
    // Its buy at 3001 meets the ask of 3000 at once and fills there.
    EXPECT_EQ(orders.back().status, '8');
    // Price times lots, 6000, without the contract's multiplier of 10.
    EXPECT_EQ(orders.back().fillMoney, 3000 * 2);
    EXPECT_EQ(pushes[1].conditionSysNo, sysNo);
    EXPECT_EQ(textOf(pushes[1]), "状态=已触发;委托号=" + entrustNo + ";合约=m2501");

    // A triggered condition neither triggers again nor can be cancelled; the list has it.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2990));
    EXPECT_EQ(Trade(1091, {{"condition_sys_no", std::to_string(sysNo)}}).returnCode,
              TestPeer::BusinessRefusal);
    // The price has moved again below the trigger; a second firing would have pushed before this
    // marker.
    Marker();
    EXPECT_EQ(host.receiver.Count(QueueKind::ConditionPush), 2u);
    EXPECT_EQ(Field(Trade(1092, {}).body, "condition_status"), "已触发");
}

TEST_F(TestPeerPushes, NoQuotesAfterTheCancel) {
    SubscribeQuotes({"m2501", "cu2501"}, PushIssueType::Quotes);
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    peer->StepMarket();
    SubscribeQuotes({"m2501"}, PushIssueType::Quotes, false);
    peer->StepMarket();
    // The code "*" cancels all quote subscriptions of the link at once. Those of other push types
    // stay, or the marker below would not arrive.
    Request(620002, PushIssueType::Quotes,
            [](TBizPacker& p) { TPreParePack::PackQuoteCode(p, "*", PushIssueType::Quotes); });
    peer->StepMarket();
    Marker();
    std::vector<std::string> codes;
    for (const THqData& quote : host.receiver.Records<THqData>(QueueKind::Quote)) {
        codes.push_back(quote.ContractCode);
    }
    // The first step brings both codes, in the market's order and not in that of the subscription;
    // the second only cu2501, after m2501 was cancelled; the third none.
    EXPECT_EQ(codes, (std::vector<std::string>{"cu2501", "m2501", "cu2501"}));
}

TEST_F(TestPeerPushes, SubscriptionsDieWithTheirLinkAndResumeWhenRenewed) {
    SubscribeQuotes({"m2501"}, PushIssueType::Quotes);
    peer->StepMarket();
    ASSERT_TRUE(host.receiver.WaitForItems(1, QueueKind::Quote));
    EXPECT_EQ(peer->SubscriptionCount(), 1u);

    peer->DropLinks(true);
    const auto deadline = std::chrono::steady_clock::now() + kTestPatience;
    // Client and peer notice the drop independently, so the loop waits until the client has
    // reported it and the peer has forgotten the subscription. It polls because neither of the two
    // offers a wait.
    while ((host.LinkEvents(false, false) == 0 || peer->SubscriptionCount() != 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Exactly one event, so the drop was not reported twice.
    ASSERT_EQ(host.LinkEvents(false, false), 1);
    EXPECT_EQ(peer->SubscriptionCount(), 0u);

    Connect();
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    peer->StepMarket();
    Marker();
    // Still the one quote from before the drop: a new link does not bring back the subscriptions
    // of the old one.
    EXPECT_EQ(host.receiver.Count(QueueKind::Quote), 1u);

    SubscribeQuotes({"m2501"}, PushIssueType::Quotes);
    peer->StepMarket();
    // The first quote and the one after the renewed subscription make 2.
    ASSERT_TRUE(host.receiver.WaitForItems(2, QueueKind::Quote));
}

TEST_F(TestPeerPushes, ASubscriptionUnderAnotherLoginNameIsRefused) {
    namedLogin = "80002_H__1";
    SubscribeQuotes({"m2501"}, PushIssueType::Quotes);
    // The peer answers the refused request too, since Request() expects an answer; the refusal
    // shows only in the count of subscriptions.
    EXPECT_EQ(peer->SubscriptionCount(), 0u);
    // Back to the link's own name, with which the same subscription is accepted.
    namedLogin.reset();
    SubscribeQuotes({"m2501"}, PushIssueType::Quotes);
    EXPECT_EQ(peer->SubscriptionCount(), 1u);
}

TEST_F(TestPeerPushes, AQuoteRateStepsTheMarketByItself) {
    SubscribeQuotes({"au2502"}, PushIssueType::Quotes);
    peer->SetQuoteRate(50);
    // No step is made by hand here, so these three quotes can only come from the peer's own
    // stepping.
    EXPECT_TRUE(host.receiver.WaitForItems(3, QueueKind::Quote));
    peer->SetQuoteRate(0);
    SubscribeAccount(&TPreParePack::PackSubscribeSystemMessages, PushIssueType::SystemMessages, "0",
                     "0");
    // A quote the peer sent just before it stopped may still be on its way: a marker pushed
    // after it brings it in first.
    Marker();
    // Taken after the first marker, so it includes late quotes; the second marker would bring in
    // any quote sent since.
    const std::size_t seen = host.receiver.Count(QueueKind::Quote);
    Marker();
    EXPECT_EQ(host.receiver.Count(QueueKind::Quote), seen);
}

TEST(PeerPushRecords, SystemMessageBodyIsFormat2ByTheByte) {
    const std::string body = PeerPushRecords::SystemMessageBody(2, "ab");
    const unsigned char expected[] = {
        0x21, 0x01, 0x03, 0x00, // version, datasets, offset, name
        0,    0,    0,    2,    0,   0,   0,   1,   0,   0,   0, 0x22, 0,    0,  0,
        0, // fields, rows, length, code
        'm',  's',  'g',  'l',  'e', 'v', 'e', 'l', 0,   'I', 0, 0,    0,    20, 0, // msglevel I 20
        'c',  'o',  'n',  't',  'e', 'n', 't', 0,   'S', 0,   0, 0x07, 0xD0, 0, // content S 2000
        '2',  0,    'a',  'b',  0};
    // Compared by length, because the body has zero bytes throughout and a plain text comparison
    // would stop at the first.
    EXPECT_EQ(body, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(PeerPushRecords, ReturnRecordsSitAtTheirOffsets) {
    PeerOrderBook::Entrust entrust;
    // Four different bytes, so a number written in the wrong byte order cannot pass by chance.
    entrust.entrustNo = 0x01020304;
    entrust.fundAccount = "80001";
    entrust.code = "m2501";
    entrust.bs = "2";
    entrust.kp = "4";
    entrust.lots = 5;
    entrust.filled = 2;
    entrust.withdrawn = 3;
    entrust.status = '5';
    const std::string record = PeerPushRecords::EntrustRecord(entrust);
    ASSERT_EQ(record.size(), 248u);
    EXPECT_EQ(record.substr(0, 4), std::string("\x04\x03\x02\x01"));
    EXPECT_EQ(record.substr(36, 13), std::string("m2501\0\0\0\0\0\0\0\0", 13));
    // Code "2" is written out as a text of two characters, 4 bytes in GBK, and zeros fill the rest
    // of the 9-byte field.
    EXPECT_EQ(record.substr(49, 9), GbkText::fromUtf8("卖出") + std::string(5, '\0'));
    // Three characters take 6 bytes, which leaves 3 zeros. Checking the filling as well shows that
    // no stray bytes follow the text.
    EXPECT_EQ(record.substr(58, 9), GbkText::fromUtf8("平今仓") + std::string(3, '\0'));
    EXPECT_EQ(record.substr(76, 4), std::string("\x81\x38\x01\x00", 4)); // 80001
    // Ordered, filled and withdrawn lots, 5, 2 and 3, stand side by side as 4-byte numbers with
    // the lowest byte first.
    EXPECT_EQ(record.substr(124, 12), std::string("\x05\0\0\0\x02\0\0\0\x03\0\0\0", 12));
    EXPECT_EQ(record[144], '5');
    // The confirmation number is "CF" and the entrust number in decimal: 0x01020304 is 16909060.
    // The eleventh byte is the closing zero.
    EXPECT_EQ(record.substr(176, 11), std::string("CF16909060\0", 11));
}

} // namespace
