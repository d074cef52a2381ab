#include <vector>

#include <QString>
#include <gtest/gtest.h>

#include "OrderFateWatch.h"

namespace {

std::vector<int> Handles(const std::vector<OrderFateWatch::Order>& orders) {
    std::vector<int> handles;
    for (const OrderFateWatch::Order& order : orders)
        handles.push_back(order.handle);
    return handles;
}

} // namespace

TEST(OrderFateWatch, AnOrderWithoutAnswerIsOverdueAfterTheTimeOutOnly) {
    OrderFateWatch watch;
    watch.Sent(7, QStringLiteral("a"), 1000);
    watch.Sent(8, QStringLiteral("b"), 3000);
    watch.Sent(9, QStringLiteral("c"), 4000);
    watch.Answered(8);
    EXPECT_TRUE(watch.TakeOverdue(10999).empty());
    EXPECT_EQ(Handles(watch.TakeOverdue(13999)), (std::vector<int>{7}));
    EXPECT_EQ(Handles(watch.TakeOverdue(14000)), (std::vector<int>{9}));
    EXPECT_EQ(watch.Outstanding(), 0u);
    EXPECT_TRUE(watch.TakeOverdue(99999).empty()) << "each order is reported once";

    // The tick count wraps after 49 days; the wait is still counted right.
    watch.Sent(1, QStringLiteral("across the wrap"), 0xFFFFF000u);
    EXPECT_TRUE(watch.TakeOverdue(0x00000100u).empty());
    EXPECT_EQ(Handles(watch.TakeOverdue(0x00001710u)), (std::vector<int>{1}));
}

TEST(OrderFateWatch, ALinkDropTakesEveryWaitingOrderInTheOrderSent) {
    OrderFateWatch watch;
    watch.Sent(3, QStringLiteral("first"), 0);
    watch.Sent(4, QStringLiteral("second"), 10);
    watch.Sent(5, QStringLiteral("third"), 20);
    watch.Answered(4);
    const auto taken = watch.TakeAll();
    EXPECT_EQ(Handles(taken), (std::vector<int>{3, 5}));
    EXPECT_EQ(taken[1].text, QStringLiteral("third"));
    EXPECT_TRUE(watch.TakeAll().empty());
}

TEST(OrderFateWatch, ASendThatRacesTheDropIsRefusedUntilTheLinkIsBack) {
    OrderFateWatch watch;
    EXPECT_TRUE(watch.Sent(1, QStringLiteral("before"), 0));
    EXPECT_EQ(Handles(watch.LinkDropped()), (std::vector<int>{1}));
    EXPECT_FALSE(watch.Sent(2, QStringLiteral("after the drop"), 10));
    EXPECT_EQ(watch.Outstanding(), 0u) << "not left waiting for an answer";
    EXPECT_TRUE(watch.LinkDropped().empty());

    watch.LinkUp();
    EXPECT_TRUE(watch.Sent(3, QStringLiteral("new link"), 20));
    EXPECT_EQ(Handles(watch.TakeAll()), (std::vector<int>{3}));
    // A plain taking, as for a link the switcher replaced, refuses nothing after.
    EXPECT_TRUE(watch.Sent(4, QStringLiteral("on the successor"), 30));
    EXPECT_EQ(watch.Outstanding(), 1u);
}

TEST(OrderFateWatch, AnAnswerThatOvertakesItsSendClearsIt) {
    OrderFateWatch watch;
    watch.Answered(11);
    watch.Sent(11, QStringLiteral("fast"), 0);
    EXPECT_EQ(watch.Outstanding(), 0u);

    // After a drop the new link numbers from the start: an old early answer must
    // not clear a new order of the same number.
    watch.Answered(12);
    watch.TakeAll();
    watch.Sent(12, QStringLiteral("new link"), 0);
    EXPECT_EQ(watch.Outstanding(), 1u);

    // Answers nobody waits for are not kept without bound.
    OrderFateWatch many;
    for (int handle = 100; handle < 300; ++handle)
        many.Answered(handle);
    many.Sent(100, QStringLiteral("old"), 0);
    EXPECT_EQ(many.Outstanding(), 1u);
}

TEST(OrderFateWatch, TheTextNamesTheOrderAndTheReason) {
    const OrderFateWatch::Order order{1, QStringLiteral("合约:cu2501|数量:1"), 0, {}};
    EXPECT_EQ(OrderFateWatch::UnknownText(order, OrderFateWatch::Reason::LinkDropped),
              QStringLiteral("委托状态未知(交易服务器连接中断)：合约:cu2501|数量:1，"
                             "请查询委托列表核实，系统不会重发！"));
    EXPECT_TRUE(OrderFateWatch::UnknownText(order, OrderFateWatch::Reason::NoAnswer)
                    .startsWith(QStringLiteral("委托状态未知(交易服务器未应答)")));
    EXPECT_EQ(OrderFateWatch::NotSentText(QStringLiteral("合约:cu2501|数量:1")),
              QStringLiteral("委托未发出(交易服务器连接中断)：合约:cu2501|数量:1，系统不会重发！"));
}

namespace {

OrderMatchKey Key(const char* account, const char* code, const char* bs, const char* direction,
                  const char* lots) {
    return OrderMatchKey::OfRequest(account, code, bs, direction, lots);
}

} // namespace

TEST(OrderFateWatch, TheFirstStatusPushOfAnOrderEndsTheWatchOfTheOldestOrderItNames) {
    const OrderMatchKey buy = Key("80001", "m2501", "1", "1", "2");
    OrderFateWatch watch;
    watch.Sent(1, QStringLiteral("buy"), 0, buy);
    watch.Sent(2, QStringLiteral("sell"), 10, Key("80001", "m2501", "2", "1", "2"));
    watch.Sent(3, QStringLiteral("buy again"), 20, buy);
    watch.Sent(4, QStringLiteral("unreadable plug-in order"), 30, {});

    const OrderMatchKey others[] = {
        Key("80001", "m2501", "1", "1", "3"), // other lots
        Key("80002", "m2501", "1", "1", "2"), // another account
        Key("80001", "m2505", "1", "1", "2"), // another contract
        Key("80001", "m2501", "1", "2", "2"), // a close
        Key("80001", "", "1", "1", "2"),      // a push without contract
    };
    std::int32_t entrustNo = 900;
    for (const OrderMatchKey& other : others)
        EXPECT_FALSE(watch.StatusPushed(++entrustNo, other, 100)) << entrustNo;
    EXPECT_EQ(watch.Outstanding(), 4u);

    EXPECT_TRUE(watch.StatusPushed(501, buy, 100));
    EXPECT_FALSE(watch.StatusPushed(501, buy, 110)) << "a later push of the same order";
    // A request that names no account matches the push of any.
    EXPECT_TRUE(watch.StatusPushed(502, Key("0", "m2501", "2", "1", "2"), 120));
    EXPECT_EQ(Handles(watch.TakeOverdue(99999)), (std::vector<int>{3, 4}));
}

TEST(OrderFateWatch, TheFirstPushOfAnAnsweredOrderEndsNoOtherWatch) {
    const OrderMatchKey buy = Key("80001", "m2501", "1", "1", "2");
    OrderFateWatch watch;
    watch.Sent(1, QStringLiteral("answered"), 0, buy);
    watch.Sent(2, QStringLiteral("answer lost"), 10, buy);
    watch.Answered(1, 50);
    EXPECT_FALSE(watch.StatusPushed(601, buy, 60)) << "the answered order's own push";
    EXPECT_EQ(watch.Outstanding(), 1u);
    EXPECT_TRUE(watch.StatusPushed(602, buy, 70));
    EXPECT_EQ(watch.Outstanding(), 0u);

    // A refused order is answered and never pushed: past the time-out its answer no
    // longer stands for a push.
    watch.Sent(3, QStringLiteral("refused"), 100, buy);
    watch.Answered(3, 100);
    watch.Sent(4, QStringLiteral("answer lost"), 200, buy);
    EXPECT_TRUE(watch.StatusPushed(603, buy, 100 + OrderFateWatch::kAnswerTimeoutMs));
    EXPECT_EQ(watch.Outstanding(), 0u);
}

// The push can overtake the sender's note of its order: it ends that order's watch when
// the note follows within moments, and no order's noted later.
TEST(OrderFateWatch, APushThatOvertakesTheNoteOfItsOrderEndsItsWatch) {
    const OrderMatchKey buy = Key("80001", "m2501", "1", "1", "2");
    OrderFateWatch watch;
    EXPECT_FALSE(watch.StatusPushed(701, buy, 100));
    EXPECT_TRUE(watch.Sent(1, QStringLiteral("pushed first"), 130, buy));
    EXPECT_EQ(watch.Outstanding(), 0u);
    // Answered too, later: nothing is left behind.
    watch.Answered(1, 150);
    EXPECT_EQ(watch.Outstanding(), 0u);

    EXPECT_FALSE(watch.StatusPushed(702, buy, 1000));
    watch.Sent(2, QStringLiteral("noted too late"), 1000 + OrderFateWatch::kAnswerTimeoutMs, buy);
    EXPECT_EQ(watch.Outstanding(), 1u) << "an old push stands for no new order";

    // The kept pushes are bounded: a flood of foreign pushes leaves the oldest out.
    OrderFateWatch flooded;
    EXPECT_FALSE(flooded.StatusPushed(800, buy, 5000));
    for (std::int32_t n = 801; n < 1000; ++n)
        flooded.StatusPushed(n, Key("80001", "m2505", "1", "1", "1"), 5000);
    flooded.Sent(3, QStringLiteral("after the flood"), 5001, buy);
    EXPECT_EQ(flooded.Outstanding(), 1u);
}

// The server splits a group order among its members: the push of any member's share
// ends the watch of the agent's order.
TEST(OrderFateWatch, AGroupOrderIsEndedByTheFirstPushOfAnyMembersShare) {
    OrderMatchKey group = Key("80008", "SR2501", "1", "1", "3");
    group.fundAccount = 0;
    group.lots = OrderMatchKey::AnyLots;
    OrderFateWatch watch;
    watch.Sent(1, QStringLiteral("group"), 0, group);
    EXPECT_FALSE(watch.StatusPushed(901, Key("80001", "SR2501", "2", "1", "1"), 10));
    EXPECT_EQ(watch.Outstanding(), 1u);
    EXPECT_TRUE(watch.StatusPushed(902, Key("80001", "SR2501", "1", "1", "1"), 10));
    EXPECT_EQ(watch.Outstanding(), 0u);
}

// A combination's push names the combination under the exchange's name for it, or only
// its first leg where the record's field is too short for that name.
TEST(OrderFateWatch, ACombinationIsEndedByThePushThatNamesItOrItsFirstLeg) {
    const OrderMatchKey spread = Key("80001", "m2501&i2501", "1", "1", "2");
    const struct {
        const char* pushed;
        bool ends;
    } cases[] = {
        {"m2501&i2501", true},     {"SP m2501&i2501", true}, {"m2501", true},
        {"i2501", false},          {"m2501&m2505", false},   {"SP m2501&m2505", false},
        {"SP i2501&m2501", false}, {"m2505", false},
    };
    for (const auto& c : cases) {
        OrderFateWatch watch;
        watch.Sent(1, QStringLiteral("spread"), 0, spread);
        EXPECT_EQ(watch.StatusPushed(901, Key("80001", c.pushed, "1", "1", "2"), 10), c.ends)
            << c.pushed;
        EXPECT_EQ(watch.Outstanding(), c.ends ? 0u : 1u) << c.pushed;
    }
    // A one-contract order is not ended by another contract's combination.
    OrderFateWatch single;
    single.Sent(1, QStringLiteral("single"), 0, Key("80001", "i2501", "1", "1", "2"));
    EXPECT_FALSE(single.StatusPushed(902, spread, 10));
    EXPECT_EQ(single.Outstanding(), 1u);
}

// A cancel's push names an order that stood before: not the new order of a reprice sent
// on it with the same contract, side and lots, whether its note comes after the push or
// before it. The new order's own first push ends its watch.
TEST(OrderFateWatch, ACancelsPushEndsNoWatch) {
    const OrderMatchKey sell = Key("80001", "cu2501", "2", "1", "1");
    for (const char status : {'3', '4', '5', '6', 'D'}) {
        SCOPED_TRACE(status);
        OrderFateWatch watch;
        EXPECT_FALSE(watch.StatusPushed(1002, sell, 100, status));
        EXPECT_TRUE(watch.Sent(1, QStringLiteral("reprice"), 120, sell));
        EXPECT_EQ(watch.Outstanding(), 1u);
        EXPECT_FALSE(watch.StatusPushed(1003, sell, 130, status));
        EXPECT_FALSE(watch.StatusPushed(1002, sell, 135, '8')) << "the cancelled order again";
        EXPECT_EQ(watch.Outstanding(), 1u);
        EXPECT_TRUE(watch.StatusPushed(1004, sell, 140, '2'));
        EXPECT_EQ(watch.Outstanding(), 0u);
    }
}

// A push kept from before the order began to leave is another order's (a group member's
// order that a quick replacement follows with the same contract, side and lots).
TEST(OrderFateWatch, APushFromBeforeTheSendEndsNoWatch) {
    const OrderMatchKey buy = Key("80001", "cu2501", "1", "1", "2");
    OrderFateWatch watch;
    EXPECT_FALSE(watch.StatusPushed(2005, buy, 100));
    EXPECT_TRUE(watch.Sent(1, QStringLiteral("replacement"), 130, buy, 120));
    EXPECT_EQ(watch.Outstanding(), 1u);
    // One that came while it left, before its note, is its own.
    OrderFateWatch overtaken;
    EXPECT_FALSE(overtaken.StatusPushed(2006, buy, 140));
    EXPECT_TRUE(overtaken.Sent(2, QStringLiteral("overtaken"), 150, buy, 130));
    EXPECT_EQ(overtaken.Outstanding(), 0u);
}
