/*
 * Drives EntrustSender against a host that is also its own trade link, so a send runs from filling
 * the account head, past the optional confirmation box, to the link and back within the test. The
 * host records what reaches it: the request, the hook's number, the request's handle and the log
 * line, and the tests compare these afterwards. A manual clock fixes the time in the log line, and
 * a scripted message box gives the answers that a test queued before the send.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntrustSender.h"
#include "FixedText.h"
#include "IEntrustSendHost.h"
#include "ITradeLink.h"
#include "LanguageFolder.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"

namespace {

// The window and its trade link in one: what the link takes is recorded.
class RecordingSendHost : public IEntrustSendHost, public ITradeLink {
public:
    // The parameters are references to arrays of fixed size, so a buffer of another size does not
    // compile.
    void FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                       char (&opStation)[40]) const override {
        FixedText::write(fundAccount, "00012345");
        FixedText::write(password, "pw1");
        FixedText::write(opStation, "PC-ST;001122AABBCC");
    }
    bool ConfirmEntrustSet() const override { return confirm; }
    bool ReverseModeActive() const override { return reverse; }
    ITradeLink* TradeLinkNow() override { return this; }
    // The request is recorded before linkTakes is returned, so a refused one stands in orders too.
    // The handle is the count so far: the first request gets 1, the second 2.
    bool PlaceEntrust(const OrderInput& record, int* handle, const std::string&) override {
        orders.push_back(record);
        if (handle)
            *handle = static_cast<int>(orders.size());
        return linkTakes;
    }
    void OrderPlaced(const OrderInput&, int handle) override { placed.push_back(handle); }
    bool PlaceArbitEntrust(const ArbitOrderInput& record, const std::string&) override {
        arbitOrders.push_back(record);
        return linkTakes;
    }
    void AfterRequestHook(int functionNo) override { hooks.push_back(functionNo); }
    void WriteEntrustLog(const std::string& entry) override { log.push_back(entry); }

    bool confirm = false;
    bool reverse = false;
    bool linkTakes = true;
    std::vector<OrderInput> orders;
    std::vector<ArbitOrderInput> arbitOrders;
    std::vector<int> hooks;
    std::vector<std::string> log;
    std::vector<int> placed;
};

OrderInput Order() {
    OrderInput order{};
    FixedText::write(order.fund_account, "77777"); // another account: replaced
    FixedText::write(order.contract_code, "cu2409");
    FixedText::write(order.futures_account, "TC0001");
    FixedText::write(order.entrust_bs, "2");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, "70120");
    FixedText::write(order.entrust_amount, "3");
    FixedText::write(order.hedge_type, "0");
    return order;
}

class EntrustSenderTest : public ::testing::Test {
protected:
    EntrustSenderTest() { clock->setNow(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 15, 250))); }
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    RecordingSendHost host;
    // host stands above sender because members are built in the order of their declaration, and
    // sender is given host when it is built.
    EntrustSender sender{host};
};

TEST_F(EntrustSenderTest, SendsForTheLoggedInAccountAndLogsOneLine) {
    ASSERT_TRUE(sender.SendEntrust(Order(), 0));
    ASSERT_EQ(host.orders.size(), 1u);
    // The order came in with account 77777; the host's head replaces it whatever the caller wrote.
    EXPECT_EQ(FixedText::read(host.orders[0].fund_account), "00012345");
    EXPECT_EQ(FixedText::read(host.orders[0].op_station), "PC-ST;001122AABBCC");
    EXPECT_EQ(host.hooks, std::vector<int>{1004});
    EXPECT_EQ(host.placed, std::vector<int>{1}); // the follow-ups learn the request's handle
    ASSERT_EQ(host.log.size(), 1u);
    // The time is the clock's 9:30:15 and 250 ms. Side 2 with hedge type 0 reads 卖出(投机), direction
    // 1 reads 开仓, and an order whose kind was left at zero ends in 普通委托.
    EXPECT_EQ(host.log[0], "09:30:15 250 ->委托单:合约:cu2409|编码:TC0001| 卖出(投机)|开仓|"
                           "价格:70120|数量:3|普通委托");
    EXPECT_TRUE(boxes->shown().empty());
}

// The box shows the parts of the log line with line breaks in place of the bars, without the time
// in front and the kind at the end. A No makes the send return false before the link or the log is
// reached.
TEST_F(EntrustSenderTest, ConfirmationAsksWithLineBreaksAndNoSendsNothing) {
    host.confirm = true;
    boxes->queueAnswer(MessageResult::No);
    EXPECT_FALSE(sender.SendEntrust(Order(), 0));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title.toStdString(), "下单确认");
    EXPECT_EQ(boxes->shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes->shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(),
              "合约:cu2409\n编码:TC0001\n 卖出(投机)\n开仓\n价格:70120\n数量:3");
    EXPECT_TRUE(host.orders.empty());
    EXPECT_TRUE(host.log.empty());

    // Confirmation is still on, so the second send asks again; the count of one below is this
    // send's alone.
    boxes->queueAnswer(MessageResult::Yes);
    EXPECT_TRUE(sender.SendEntrust(Order(), 0));
    EXPECT_EQ(host.orders.size(), 1u);
}

// On an English screen the confirmation and the log line put a blank after each colon.
class EntrustSenderEnglish : public LanguageFolder {
protected:
    void SetUp() override {
        prepare(1033, true);
        clock->setNow(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 15, 250)));
    }
    // The base class here is LanguageFolder, so the fixture holds its own clock, boxes, host and
    // sender instead of taking them from EntrustSenderTest.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    RecordingSendHost host;
    EntrustSender sender{host};
};

TEST_F(EntrustSenderEnglish, ConfirmationAndLogReadAsEnglish) {
    // Stops the test when no translation is active, since the English texts below would then fail
    // for a reason outside the sender.
    ASSERT_TRUE(TranslationEnabled());
    host.confirm = true;
    boxes->queueAnswer(MessageResult::Yes);
    ASSERT_TRUE(sender.SendEntrust(Order(), 0));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(),
              "Contract: cu2409\nCode: TC0001\n Sell(Speculation)\nOpen\nPrice: 70120\nLots: 3");
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0], "09:30:15 250 ->Order: Contract: cu2409|Code: TC0001| "
                           "Sell(Speculation)|Open|Price: 70120|Lots: 3|Normal");
}

// Each way past the box is tried with confirmation on: first the second argument 1 while reverse
// is off, then argument 0 while reverse is on. No answer is queued for either send.
TEST_F(EntrustSenderTest, NoBoxWhenTheCallerOrAReverseModeSaysSo) {
    host.confirm = true;
    EXPECT_TRUE(sender.SendEntrust(Order(), 1));
    host.reverse = true;
    EXPECT_TRUE(sender.SendEntrust(Order(), 0));
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(host.orders.size(), 2u);
}

// The hook, the follow-ups' handle and the log line all depend on the link's yes; a refusal leaves
// the three lists empty and the send returns false.
TEST_F(EntrustSenderTest, RequestTheLinkRefusedIsNoSuccessAndNoLogLine) {
    host.linkTakes = false;
    EXPECT_FALSE(sender.SendEntrust(Order(), 0));
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.hooks.empty());
    EXPECT_TRUE(host.placed.empty());
}

TEST_F(EntrustSenderTest, ParkedOrderLogsItsKind) {
    OrderInput order = Order();
    order.entrust_kind = 1;
    ASSERT_TRUE(sender.SendEntrust(order, 0));
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_NE(host.log[0].find("|预埋委托"), std::string::npos) << host.log[0];
}

TEST_F(EntrustSenderTest, CombinationOrderJoinsItsLegsAndNeverAsks) {
    host.confirm = true;
    ArbitOrderInput order{};
    FixedText::write(order.contract_code, "SR409");
    FixedText::write(order.second_code, "SR501");
    FixedText::write(order.futures_account, "TC0002");
    FixedText::write(order.entrust_bs, "1");
    FixedText::write(order.futures_direction, "2");
    FixedText::write(order.futu_entrust_price, "-21");
    FixedText::write(order.entrust_amount, "4");
    FixedText::write(order.hedge_type, "1");
    order.entrust_kind = 1;
    ASSERT_TRUE(sender.SendArbitEntrust(order));
    EXPECT_TRUE(boxes->shown().empty());
    ASSERT_EQ(host.arbitOrders.size(), 1u);
    EXPECT_EQ(FixedText::read(host.arbitOrders[0].fund_account), "00012345");
    EXPECT_EQ(host.hooks, std::vector<int>{1004});
    ASSERT_EQ(host.log.size(), 1u);
    // The two contract codes are joined by an ampersand. Side 1 with hedge type 1 reads 买入(套保),
    // direction 2 reads 平仓 with a blank before it, the negative price is kept as written, and kind
    // 1 ends the line in 预埋委托.
    EXPECT_EQ(host.log[0], "09:30:15 250 ->委托单:合约:SR409&SR501|编码:TC0002|买入(套保)| 平仓|"
                           "价格:-21|数量:4|预埋委托");
}

} // namespace
