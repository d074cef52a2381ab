/*
 * Drives FollowUpOrders, which keeps records of what to do once an earlier order reaches a certain
 * state: send a new order or refill the order panel. A record is built by Make and handed over by
 * Add. Events then move it: status pushes through SendRepriceOrder and SendReverseOrder, queried
 * rows through EntrustAnswer, or OrderPlaced followed by EntrustNumbered, which gives a record at
 * number -1 the order it waits for. A record acts at most once and then leaves the list, and
 * CheckFollowUpTimeouts drops those that waited too long. The recording host shows what came out.
 */
#include <string>
#include <vector>

#include <QStringList>
#include <gtest/gtest.h>

#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IFollowUpHost.h"
#include "ITradeLink.h"
#include "LanguageFolder.h"

namespace {

// Packed record fields are compared by value: a reference to one may be misaligned.
template <class T> T FollowValue(T value) {
    return value;
}

// Host and trade link in one, so whatever FollowUpOrders sends, logs, hints, queries or refills
// ends up in a list or a counter that the test can read.
class RecordingFollowUpHost : public IFollowUpHost, public ITradeLink {
public:
    OrderInput InitOrderInput() const override {
        OrderInput record{};
        FixedText::write(record.fund_account, "80001");
        return record;
    }
    ITradeLink* TradeLinkNow() override { return this; }
    // The handle is left unwritten; tests that need one pass their own number to OrderPlaced.
    bool PlaceEntrust(const OrderInput& record, int*, const std::string& purpose) override {
        orders.push_back(record);
        purposes.push_back(purpose);
        return true;
    }
    bool PlaceArbitEntrust(const ArbitOrderInput&, const std::string&) override { return false; }
    void AfterRequestHook(int functionNo) override { hooks.push_back(functionNo); }
    void WriteLog(int, const QString& text) override { log << text; }
    void ShowStandingHint(const QString& text) override { hints << text; }
    void QueryEntrustsNow() override { ++queries; }
    bool WithdrawOnlyPrice() const override { return onlyPrice; }
    void RefillOrderPanel(const FollowUpOrder& record, const QString& code,
                          long long openLots) override {
        // One text per refill, code, side and open lots joined by slashes, so m2501 on side 1 with
        // 7 lots open reads m2501/1/7.
        refills << code + QLatin1Char('/') + QString::fromStdString(record.entrustBs) +
                       QLatin1Char('/') + QString::number(openLots);
    }
    std::uint32_t TickCount() const override { return tick; }

    std::vector<OrderInput> orders;
    std::vector<std::string> purposes;
    std::vector<int> hooks;
    QStringList log;
    QStringList hints;
    QStringList refills;
    int queries = 0;
    bool onlyPrice = false;
    std::uint32_t tick = 1000;
};

// A record that waits for order entrustNo to be cancelled and then sells 6 lots at 3120; the tick
// is the moment its waiting time starts.
FollowUpOrder Reprice(int entrustNo, std::uint32_t tick = 1000) {
    return FollowUpOrders::Make(FollowUpReprice, tick, entrustNo, "m2501", "2", "2", "3120", "6",
                                "0", "3300", "2900", "DL80001");
}

// A record that waits for a close of 3 lots at 3100 on side 1, direction 2. An entrustNo of -1
// stands for a close whose number is not yet known.
FollowUpOrder Reverse(int kind, int entrustNo) {
    return FollowUpOrders::Make(kind, 1000, entrustNo, "m2501", "1", "2", "3100", "3", "0", "", "",
                                "DL80001");
}

std::string Field(const char* field, std::size_t width) {
    return FixedText::readTrimmed(field, width);
}

} // namespace

TEST(FollowUpOrders, ACancelledOrderIsSentAgainOnceAtTheNewPrice) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001));
    // Same contract and same status, but number 1002: a record is found by its order's number, so
    // this push must leave it alone.
    followUps.SendRepriceOrder(1002, "m2501", 10, 0, '6'); // another order
    EXPECT_TRUE(host.orders.empty());
    followUps.SendRepriceOrder(1001, "m2501", 10, 0, '6');
    // The same push a second time finds no record, because the first one removed it; a single
    // order is expected below.
    followUps.SendRepriceOrder(1001, "m2501", 10, 0, '6');
    ASSERT_EQ(host.orders.size(), 1u);
    const OrderInput& order = host.orders[0];
    EXPECT_EQ(Field(order.fund_account, 16), "80001");
    EXPECT_EQ(Field(order.contract_code, 7), "m2501");
    EXPECT_EQ(Field(order.entrust_bs, 2), "2");
    EXPECT_EQ(Field(order.futures_direction, 2), "2");
    EXPECT_EQ(Field(order.futu_entrust_price, 16), "3120");
    EXPECT_EQ(Field(order.entrust_amount, 10), "6");
    EXPECT_EQ(Field(order.futures_account, 13), "DL80001");
    EXPECT_EQ(host.hooks, std::vector<int>{1004});
    ASSERT_EQ(host.log.size(), 1);
    // Only the end of the line is compared, so whatever stands before the text does not matter
    // here.
    EXPECT_TRUE(host.log[0].endsWith(
        QStringLiteral("撤单改价，发送新委托:m2501|编码:DL80001| 卖出(投机)| 平仓|3120|6|")))
        << host.log[0].toStdString();
    EXPECT_TRUE(followUps.Empty());
}

// On an English screen the reprice's log line puts a blank after each colon, as the order
// lines beside it do.
class FollowUpOrdersEnglish : public LanguageFolder {
protected:
    void SetUp() override { prepare(1033, true); }
};

TEST_F(FollowUpOrdersEnglish, TheRepriceLineSpacesItsColonsAsTheOrderLines) {
    ASSERT_TRUE(TranslationEnabled());
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001));
    followUps.SendRepriceOrder(1001, "m2501", 10, 0, '6');
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(
        host.log[0].endsWith(QStringLiteral("Cancel and reprice: new order sent: m2501|Code: "
                                            "DL80001| Sell(Speculation)| Close|3120|6|")))
        << host.log[0].toStdString();
}

// Statuses 8 and D end the waiting and drop the record, while 2 and 7 keep it for a later push. In
// none of the four cases does an order go out, although 4 of the 10 lots are reported filled.
TEST(FollowUpOrders, StatusesThatEndOrKeepARepriceWithoutSending) {
    const struct {
        char status;
        bool kept;
    } cases[] = {{'8', false}, {'D', false}, {'2', true}, {'7', true}};
    for (const auto& c : cases) {
        RecordingFollowUpHost host;
        FollowUpOrders followUps(host);
        followUps.Add(Reprice(1001));
        followUps.SendRepriceOrder(1001, "m2501", 10, 4, c.status);
        EXPECT_TRUE(host.orders.empty()) << c.status;
        EXPECT_EQ(followUps.Empty(), !c.kept) << c.status;
    }
}

// With status 5 and 4 of 10 lots filled, 6 are still open. When only the price is to change, those
// 6 replace the record's own 2 lots; otherwise the 2 lots go out as written.
TEST(FollowUpOrders, APartlyCancelledOrderTakesItsOpenLotsOnlyWhenOnlyThePriceChanges) {
    for (bool onlyPrice : {true, false}) {
        RecordingFollowUpHost host;
        host.onlyPrice = onlyPrice;
        FollowUpOrders followUps(host);
        followUps.Add(FollowUpOrders::Make(FollowUpReprice, 1000, 1001, "m2501", "2", "2", "3120",
                                           "2", "0", "", "", "DL80001"));
        followUps.SendRepriceOrder(1001, "m2501", 10, 4, '5');
        ASSERT_EQ(host.orders.size(), 1u);
        EXPECT_EQ(Field(host.orders[0].entrust_amount, 10), onlyPrice ? "6" : "2");
    }
}

// The open lots are 10 ordered less 3 filled, so the panel gets 7 and not the 10 in the record.
TEST(FollowUpOrders, ARefillTakesThePanelBackWithTheOpenLotsAndSendsNothing) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(FollowUpOrders::Make(FollowUpRefill, 1000, 1001, "m2501", "1", "1", "", "10", "",
                                       "", "", "DL80001"));
    followUps.SendRepriceOrder(1001, "m2501", 10, 3, '5');
    EXPECT_EQ(host.refills, QStringList{"m2501/1/7"});
    EXPECT_TRUE(host.orders.empty());
    EXPECT_TRUE(followUps.Empty());
}

// Status 7 for the right number and status 8 for a wrong one both do nothing; only number and
// status 8 together release the open. The repeated push then finds the record gone.
TEST(FollowUpOrders, AReverseOpensOnlyWhenItsCloseIsCompletelyFilled) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reverse(FollowUpReverseOpen, 1005));
    followUps.SendReverseOrder(1005, '7');
    followUps.SendReverseOrder(1006, '8');
    EXPECT_TRUE(host.orders.empty());
    followUps.SendReverseOrder(1005, '8');
    followUps.SendReverseOrder(1005, '8');
    ASSERT_EQ(host.orders.size(), 1u);
    EXPECT_TRUE(
        host.log[0].contains(QStringLiteral("反向开仓[方式1]，发送新委托：m2501|编码DL80001|")))
        << host.log[0].toStdString();
}

TEST(FollowUpOrders, TheEntrustAnswerNumbersAWaitingCloseAndOpensOnItsFill) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reverse(FollowUpMarketReverse, -1));
    FollowUpOrders::EntrustRow close;
    close.entrustNo = 1010;
    close.contractCode = "m2501";
    close.futuresAccount = "DL80001";
    close.entrustBs = "1";
    close.futuresDirection = "2";
    close.price = 3100;
    close.entrustAmount = 3;
    close.hedgeType = "0";
    close.exchType = "F2";
    close.status = "2";
    FollowUpOrders::EntrustRow other = close;
    other.entrustNo = 1009;
    // Differs from the close by number and by half a point in price. It comes first in the answer,
    // so a match that did not compare prices would give the record number 1009.
    other.price = 3100.5;
    followUps.EntrustAnswer({other, close});
    ASSERT_EQ(followUps.Records().size(), 1u);
    EXPECT_EQ(FollowValue(followUps.Records()[0].entrustNo), 1010);
    // The record was made with direction 2, that of the close; by now it holds direction 1, the
    // one its opening order will carry.
    EXPECT_EQ(Field(followUps.Records()[0].futuresDirection, 2), "1");
    // The row's status is 2, so the answer has only given the record its number; the open must
    // wait for the fill.
    EXPECT_TRUE(host.orders.empty());

    // Now that the record is numbered 1010, a later answer showing status 8 is enough to send the
    // open, without any push.
    close.status = "8";
    followUps.EntrustAnswer({close});
    ASSERT_EQ(host.orders.size(), 1u);
    EXPECT_EQ(Field(host.orders[0].futures_direction, 2), "1");
    EXPECT_EQ(Field(host.orders[0].entrust_amount, 10), "3");
    EXPECT_TRUE(followUps.Empty());
    // A status push of the same fill afterwards sends nothing more.
    followUps.SendReverseOrder(1010, '8');
    EXPECT_EQ(host.orders.size(), 1u);
}

// A market reverse's close is booked at a price it was not sent with, and its fill may
// come before anything names its number: the close's own answer numbers it, and a fill
// seen first is kept for it. Whatever the order of events, the open goes out once.
TEST(FollowUpOrders, TheCloseAnswerNumbersAReverseWhicheverOfItsEventsComesFirst) {
    // OtherAnswered carries the close's number under a different request handle, so it must not
    // number the record.
    enum Event { Placed, Answered, FillPush, StatusPush, OtherAnswered };
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"answer, then fill", {Placed, Answered, FillPush}},
        {"fill, then answer", {Placed, FillPush, Answered}},
        {"status push, then answer", {Placed, StatusPush, Answered}},
        {"both pushes around the answer", {Placed, StatusPush, Answered, FillPush}},
        {"another order's answer", {Placed, OtherAnswered, FillPush}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFollowUpHost host;
        FollowUpOrders followUps(host);
        // A price of 0 and the number -1: the record can be tied to its close only through the
        // request it was sent with.
        followUps.Add(FollowUpOrders::Make(FollowUpMarketReverse, 1000, -1, "m2501", "2", "2", "0",
                                           "3", "0", "", "", "DL80001"));
        OrderInput close{};
        FixedText::write(close.contract_code, "m2501");
        FixedText::write(close.entrust_bs, "2");
        FixedText::write(close.futures_direction, "2");
        FixedText::write(close.futu_entrust_price, "0");
        FixedText::write(close.entrust_amount, "3");
        FixedText::write(close.futures_account, "DL80001");
        for (const Event event : c.events) {
            switch (event) {
            case Placed:
                // Ties handle 41 to the record whose contract, side, direction, price, lots and
                // account this request carries.
                followUps.OrderPlaced(close, 41);
                break;
            case Answered:
                followUps.EntrustNumbered(41, 1010);
                break;
            case OtherAnswered:
                // Handle 42 was never announced by OrderPlaced, so the answer has no record to go
                // to and the fill after it sends nothing.
                followUps.EntrustNumbered(42, 1010);
                break;
            case FillPush:
                followUps.SendReverseOrder(1010, '8');
                break;
            case StatusPush:
                // A status push arrives through the reprice entry, yet its 8 must count as the
                // close's fill for a reverse record as well.
                followUps.SendRepriceOrder(1010, "m2501", 3, 3, '8');
                break;
            }
        }
        // Only the last case has OtherAnswered in second place; there the record stays unnumbered,
        // waits on and no order is sent.
        const bool numbered = c.events[1] != OtherAnswered;
        ASSERT_EQ(host.orders.size(), numbered ? 1u : 0u);
        EXPECT_EQ(followUps.Empty(), numbered);
        if (!numbered)
            continue;
        // The open keeps side 2 of the close and only the direction turns from 2 to 1: buying or
        // selling goes on the same way, first to close and then to open.
        EXPECT_EQ(Field(host.orders[0].entrust_bs, 2), "2");
        EXPECT_EQ(Field(host.orders[0].futures_direction, 2), "1");
        EXPECT_EQ(Field(host.orders[0].futu_entrust_price, 16), "0");
        EXPECT_EQ(Field(host.orders[0].entrust_amount, 10), "3");
        EXPECT_TRUE(host.log[0].contains(QStringLiteral("市价反手[方式1]，发送新委托：")));
    }
}

// Only the close the record was made for takes the request's answer: another order sent
// meanwhile (other lots, another side) leaves the record waiting.
TEST(FollowUpOrders, AnAnswerNumbersOnlyTheCloseItsRecordWasMadeFor) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reverse(FollowUpReverseOpen, -1));
    OrderInput other{};
    FixedText::write(other.contract_code, "m2501");
    FixedText::write(other.entrust_bs, "1");
    FixedText::write(other.futures_direction, "2");
    FixedText::write(other.futu_entrust_price, "3100");
    FixedText::write(other.entrust_amount, "2");
    FixedText::write(other.futures_account, "DL80001");
    // The request has 2 lots where the record has 3, so handle 7 is not tied to it and the answer
    // with 1020 leaves the number at -1.
    followUps.OrderPlaced(other, 7);
    followUps.EntrustNumbered(7, 1020);
    ASSERT_EQ(followUps.Records().size(), 1u);
    EXPECT_EQ(FollowValue(followUps.Records()[0].entrustNo), -1);
    FixedText::write(other.entrust_amount, "3");
    // With 3 lots each field agrees, so handle 8 belongs to the record and its answer gives it
    // number 1021.
    followUps.OrderPlaced(other, 8);
    followUps.EntrustNumbered(8, 1021);
    EXPECT_EQ(FollowValue(followUps.Records()[0].entrustNo), 1021);
    // A fill of the unrelated order 1020 must not release the open that waits for 1021.
    followUps.SendReverseOrder(1020, '8');
    EXPECT_TRUE(host.orders.empty());
}

TEST(FollowUpOrders, TheEntrustAnswerSendsARepriceOnceAndAStatusPushAfterItNothing) {
    RecordingFollowUpHost host;
    host.onlyPrice = true;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001));
    FollowUpOrders::EntrustRow row;
    row.entrustNo = 1001;
    row.entrustAmount = 10;
    row.businessAmount = 4;
    row.status = "5";
    followUps.EntrustAnswer({row});
    // The late push reports the same state as the row. The answer has already sent the order and
    // removed the record, so the count stays at one. The lots cannot tell the two settings apart
    // here, as 10 less 4 and the record's own lots are both 6.
    followUps.SendRepriceOrder(1001, "m2501", 10, 4, '5');
    ASSERT_EQ(host.orders.size(), 1u);
    EXPECT_EQ(Field(host.orders[0].entrust_amount, 10), "6");
}

// The refill does not hang on the cancel's status push: an entrust answer that shows the
// order cancelled refills the panel once, one that shows it still open or filled does not.
TEST(FollowUpOrders, TheEntrustAnswerRefillsOnceWhateverOrderThePushComesIn) {
    // The expected refill reads cu2501/2/2: side 2 from the record, and 3 lots ordered less 1
    // filled leaves 2.
    const struct {
        const char* status;
        QStringList refills;
        bool waiting;
    } cases[] = {
        {"2", {}, true}, // the cancel not yet booked
        {"5", {"cu2501/2/2"}, false},
        {"6", {"cu2501/2/2"}, false},
        {"8", {}, false}, // filled before the cancel came
        {"D", {}, false}, // cancel refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        RecordingFollowUpHost host;
        FollowUpOrders followUps(host);
        followUps.Add(FollowUpOrders::Make(FollowUpRefill, 1000, 1001, "cu2501", "2", "4", "", "3",
                                           "", "", "", "SH80001"));
        // A cancelled order with another number stands before the awaited one, so the answer has
        // to be searched by number and not by its first row.
        FollowUpOrders::EntrustRow other;
        other.entrustNo = 1000;
        other.contractCode = "m2501";
        other.status = "6";
        FollowUpOrders::EntrustRow row;
        row.entrustNo = 1001;
        row.contractCode = "cu2501";
        row.entrustAmount = 3;
        row.businessAmount = 1;
        row.status = c.status;
        followUps.EntrustAnswer({other, row});
        EXPECT_EQ(host.refills, c.refills);
        EXPECT_EQ(followUps.Empty(), !c.waiting);
        // The cancel's status push, late: nothing twice.
        followUps.SendRepriceOrder(1001, "cu2501", 3, 1, '5');
        // In the waiting case the answer did nothing, so this push does the one refill. In the
        // others the record is already gone, and the count stays what the answer made it.
        EXPECT_EQ(host.refills.size(), c.waiting ? 1 : c.refills.size());
        EXPECT_TRUE(host.orders.empty());
        EXPECT_TRUE(followUps.Empty());
    }
}

TEST(FollowUpOrders, EveryThirdTickQueriesForEachWaitingRecordUntilItsTimeIsUp) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001, 1000));
    followUps.Add(FollowUpOrders::Make(FollowUpRefill, 1000, 1002, "m2501", "1", "1", "", "1", "",
                                       "", "", ""));
    followUps.Add(Reverse(FollowUpReverseOpen, -1));
    for (int i = 0; i < 2; ++i)
        followUps.CheckFollowUpTimeouts();
    EXPECT_EQ(host.queries, 0);
    followUps.CheckFollowUpTimeouts();
    // Two calls do nothing and the third queries once for each of the three records, which gives
    // 3.
    EXPECT_EQ(host.queries, 3);

    host.tick = 1000 + FollowUpOrders::kWaitMs; // still waiting at exactly 6000 ms
    for (int i = 0; i < 3; ++i)
        followUps.CheckFollowUpTimeouts();
    // The clock stands at 7000, exactly the waiting time after 1000. The limit itself still counts
    // as waiting, so the next third call adds 3 queries to make 6.
    EXPECT_EQ(host.queries, 6);
    EXPECT_TRUE(host.hints.isEmpty());

    host.tick += 1;
    for (int i = 0; i < 3; ++i)
        followUps.CheckFollowUpTimeouts();
    // At 7001 the time is over: the records are dropped without a further query, so the count
    // stays at 6.
    EXPECT_EQ(host.queries, 6);
    EXPECT_TRUE(followUps.Empty());
    // Three records end but only two hints appear, since the refill ends silently. The reverse,
    // added last, is reported before the reprice, added first.
    ASSERT_EQ(host.hints.size(), 2) << host.hints.join('\n').toStdString();
    EXPECT_TRUE(host.hints[0].contains(QStringLiteral("[反向开仓|方式1]等待平仓委托状态超时")));
    EXPECT_TRUE(host.hints[1].contains(QStringLiteral("[撤单改价]等待原委托撤单状态超时")));
    EXPECT_TRUE(host.orders.empty());
    // A late cancel return finds nothing to send.
    followUps.SendRepriceOrder(1001, "m2501", 10, 0, '6');
    EXPECT_TRUE(host.orders.empty());
}

TEST(FollowUpOrders, TheTickCountsWrapDoesNotEndAWaitEarly) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001, 0xFFFFF000u));
    // 4096 ms run up to the wrap and 256 after it. Unsigned 32-bit subtraction gives the same
    // 4352, which is under 6000, while comparing the two raw counts would make the present look
    // older than the start.
    host.tick = 0x00000100u; // 4352 ms later, past the wrap
    for (int i = 0; i < 3; ++i)
        followUps.CheckFollowUpTimeouts();
    EXPECT_FALSE(followUps.Empty());
    EXPECT_EQ(host.queries, 1);
}

// Each follow-up's order goes to the link with what it is for, so that the user can be
// told which command's order it was: its kind's, unless its maker said otherwise.
TEST(FollowUpOrders, EachOrderGoesWithWhatItIsFor) {
    RecordingFollowUpHost host;
    FollowUpOrders followUps(host);
    followUps.Add(Reprice(1001));
    // The second argument of Add replaces the purpose that the kind would give; this is the only
    // one of the four records that uses it.
    followUps.Add(Reprice(1002), OrderPurpose::FastCloseResend);
    followUps.Add(Reverse(FollowUpReverseOpen, 1003));
    followUps.Add(Reverse(FollowUpMarketReverse, 1004));
    followUps.SendRepriceOrder(1001, "m2501", 6, 0, '6');
    followUps.SendRepriceOrder(1002, "m2501", 6, 0, '6');
    followUps.SendReverseOrder(1003, '8');
    followUps.SendReverseOrder(1004, '8');
    // The list follows the order of the four sends. The first two records are of the same kind and
    // differ only by the purpose given to Add.
    EXPECT_EQ(host.purposes,
              (std::vector<std::string>{"撤单改价的新委托", "快捷平仓重发的平仓委托",
                                        "反向开仓的开仓委托", "市价反手的开仓委托"}));
}
