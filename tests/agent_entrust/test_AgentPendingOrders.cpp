/*
 * Checks the list of orders that wait for something to happen to an earlier order: a cancel before
 * a replacement is sent (kinds 1 and 2), a fill before the opposite position is opened (3 and 4),
 * or a cancel before the entry fields are refilled (5). Records go in through Add or
 * AddPendingOrder; status pushes, fill pushes, list answers and the timed check then move them on
 * or drop them. What the list decides reaches the outside through the host interface, where
 * FakeHost writes it down for comparison. Times are plain arguments, so no test has to wait.
 */
#include <cstring>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AgentPendingOrders.h"
#include "AgentWindowFixture.h"
#include "FixedText.h"
#include "PushRecords.h"

namespace {

// Keeps the calls in the order they came, one list per kind of call, so a test can check both what
// was asked and what was not.
struct FakeHost : IAgentPendingHost {
    struct Sent {
        std::string account, code, bs, kp, price, lots, hedge, tradingCode;
        int batch, oldEntrust;
    };
    // Copies the fields out as trimmed strings during the call, so the test does not depend on how
    // long the caller's order lives.
    void SendReplaceOrder(const OrderInput& o, int batchNo, int oldEntrustNo) override {
        sent.push_back(
            {FixedText::readTrimmed(o.fund_account), FixedText::readTrimmed(o.contract_code),
             FixedText::readTrimmed(o.entrust_bs), FixedText::readTrimmed(o.futures_direction),
             FixedText::readTrimmed(o.futu_entrust_price), FixedText::readTrimmed(o.entrust_amount),
             FixedText::readTrimmed(o.hedge_type), FixedText::readTrimmed(o.futures_account),
             batchNo, oldEntrustNo});
    }
    void RequestEntrustDetails(int batchNo) override { detailRequests.push_back(batchNo); }
    void RequestClientEntrusts(const std::string& account) override {
        listRequests.push_back(account);
    }
    void SendReverseOpenOrder(const PendingReplaceOrder& record) override {
        reverseOpens.push_back(record);
    }
    void FillEntryAfterCancel(const CancelledOrderFill& fill) override { fills.push_back(fill); }
    void HostLog(const std::string& text, int flag) override { logs.push_back({text, flag}); }
    void ShowReplaceFailure(const std::string& text) override { failures.push_back(text); }
    void ShowBatchSummary(const std::string& text) override { summaries.push_back(text); }
    // Accounts other than 80001 share the second name, so a text with that name does not by itself
    // tell which client is meant; the account number does.
    std::string ClientName(const std::string& account) const override {
        return account == "80001" ? "张三" : "李四";
    }

    std::vector<Sent> sent;
    std::vector<int> detailRequests;
    std::vector<std::string> listRequests;
    std::vector<PendingReplaceOrder> reverseOpens;
    std::vector<CancelledOrderFill> fills;
    std::vector<std::pair<std::string, int>> logs;
    std::vector<std::string> failures, summaries;
};

// A waiting record for buying cu2501 to open at 70120. Lots of "-1" mean that the amount comes
// from what the cancel releases; another text is the typed amount and wins over it. The timing
// tests pass a start of 0, which makes the times given to the check equal to the time waited.
PendingReplaceOrder Replace(int kind, int entrustNo, int batch, const char* account,
                            const char* lots = "-1", std::uint32_t start = 1000) {
    PendingReplaceOrder r = AgentPendingOrders::MakeRecord(kind, start, entrustNo);
    r.batchNo = batch;
    FixedText::write(r.fundAccount, account);
    FixedText::write(r.password, "111111");
    FixedText::write(r.contractCode, "cu2501");
    FixedText::write(r.entrustBs, "1");
    FixedText::write(r.futuresDirection, "1");
    FixedText::write(r.price, "70120");
    FixedText::write(r.amount, lots);
    FixedText::write(r.hedgeType, "0");
    FixedText::write(r.futuresAccount, "T0001");
    return r;
}

// A status push for an order of 5 lots with 2 filled. The account is a number here but text in the
// waiting record, and side and open/close come as names, not codes. Zeroing first leaves the
// fields not set here empty.
TEntrustBackData Push(int entrustNo, int account, char status, int withdrawn = 0, int batch = 0) {
    TEntrustBackData push;
    std::memset(&push, 0, sizeof push);
    push.entrustNo = entrustNo;
    push.fundAccount = account;
    push.status = status;
    push.withdrawAmount = withdrawn;
    push.batchNo = batch;
    push.entrustAmount = 5;
    push.businessAmount = 2;
    FixedText::write(push.contractCode, "cu2501");
    FixedText::write(push.directionText, "卖出");
    FixedText::write(push.openCloseText, "平今仓");
    return push;
}

// A row of a list answer with just the fields that matching and cancelling need; the tests that
// depend on more set them afterwards.
PendingListRow Row(int entrustNo, int account, const char* status, const char* cancelled = "0") {
    PendingListRow row;
    row.entrustNo = entrustNo;
    row.fundAccount = account;
    row.status = status;
    row.cancelAmount = cancelled;
    return row;
}

class PendingOrdersTest : public ::testing::Test {
protected:
    // Declared before the list that is built on it, so it is constructed first and destroyed last.
    FakeHost host;
    AgentPendingOrders pending{host};
};

class PendingOrdersWithFolder : public PendingOrdersTest {
protected:
    // Removed with its content when the fixture is destroyed.
    QTemporaryDir folder;
};

// The English language library loaded before the first record comes.
class PendingOrdersInEnglish : public InEnglish<PendingOrdersWithFolder> {};

} // namespace

TEST(PendingReplaceOrderLayout, RecordBytesAreFixed) {
    // The numbers have different bytes, so a swapped or shifted field shows up. They are expected
    // lowest byte first: 0x01020304 lies in memory as 04 03 02 01.
    PendingReplaceOrder r = Replace(1, 0x01020304, 0x0A0B0C0D, "80001", "3", 0x11223344);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    // The kind takes 2 bytes, start time and entrust number 4 each, and the contract code 13 from
    // offset 10. Side begins at 23, open/close at 25 and price at 27, with no padding in between.
    const unsigned char head[] = {0x01, 0x00, 0x44, 0x33, 0x22, 0x11, 0x04, 0x03, 0x02, 0x01, 'c',
                                  'u',  '2',  '5',  '0',  '1',  0,    0,    0,    0,    0,    0,
                                  0,    '1',  0,    '1',  0,    '7',  '0',  '1',  '2',  '0'};
    EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
    EXPECT_EQ(bytes[43], '3'); // lots
    EXPECT_EQ(bytes[53], '0'); // hedge
    EXPECT_EQ(bytes[55], 0);   // reserved stay empty
    EXPECT_EQ(bytes[87], 'T'); // trading code
    // The batch number is at offset 100 and the account follows at 104.
    const unsigned char batch[] = {0x0D, 0x0C, 0x0B, 0x0A, '8', '0', '0', '0', '1', 0};
    EXPECT_EQ(std::memcmp(bytes + 100, batch, sizeof batch), 0);
    EXPECT_EQ(bytes[120], '1'); // password
}

TEST_F(PendingOrdersTest, CancelPushSendsTheReleasedLotsOnceWithThePushBatch) {
    pending.AddPendingOrder(Replace(1, 501, 77, "80001"), 0);
    // Status 3 is not yet a cancel, so the record keeps waiting and nothing goes out.
    pending.OnStatusPush(Push(501, 80001, '3'));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(pending.Empty());

    // The push brings 4 withdrawn lots and batch 91. Both replace what the record held, lots "-1"
    // and batch 77.
    pending.OnStatusPush(Push(501, 80001, '6', 4, 91));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].lots, "4");
    EXPECT_EQ(host.sent[0].batch, 91);
    EXPECT_EQ(host.sent[0].oldEntrust, 501);
    EXPECT_EQ(host.sent[0].account, "80001");
    EXPECT_EQ(host.sent[0].tradingCode, "T0001");
    EXPECT_TRUE(pending.Empty());
    ASSERT_FALSE(host.logs.empty());
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line and leaves the rest open.
    EXPECT_EQ(
        host.logs.back().first.rfind("[代理委托|撤单改价]发送新委托:cu2501|80001|编码:T0001|", 0),
        0u);

    // Neither a later push nor a list row finds the record again.
    pending.OnStatusPush(Push(501, 80001, '6', 4));
    pending.OnListAnswer({Row(501, 80001, "6", "4")});
    EXPECT_EQ(host.sent.size(), 1u);
}

// The new order's line in the order log reads in the interface's language whole, its side,
// hedge and open/close names too.
TEST_F(PendingOrdersInEnglish, TheNewOrderLineNamesTheSideHedgeAndOpenCloseInEnglish) {
    pending.AddPendingOrder(Replace(1, 501, 77, "80001"), 0);
    pending.OnStatusPush(Push(501, 80001, '6', 4, 91));
    ASSERT_EQ(host.sent.size(), 1u);
    ASSERT_FALSE(host.logs.empty());
    EXPECT_EQ(host.logs.back().first, "[Agent order|Cancel and replace]New order sent:cu2501|80001|"
                                      "Trading code:T0001|Buy(Speculation)|Open|70120|4|");
}

TEST_F(PendingOrdersTest, ListRowsDecideByStatusAndMatchTheAccount) {
    struct Case {
        const char* status;
        bool sends;
        bool removes;
    };
    // Statuses 5 and 6 send the new order, 8 and D drop the record without sending, and 2 leaves
    // it waiting.
    for (const Case c : {Case{"5", true, true}, Case{"6", true, true}, Case{"8", false, true},
                         Case{"D", false, true}, Case{"2", false, false}}) {
        FakeHost local;
        AgentPendingOrders list(local);
        list.AddPendingOrder(Replace(2, 600, 5, "80002", "2"), 1);
        // The first row has the right entrust number but another client's account. Matching on the
        // number alone would send or drop the record in the cases that expect otherwise.
        list.OnListAnswer({Row(600, 80001, "6"), Row(600, 80002, c.status, "3")});
        EXPECT_EQ(local.sent.size(), c.sends ? 1u : 0u) << c.status;
        EXPECT_EQ(list.Empty(), c.removes) << c.status;
        if (c.sends) {
            EXPECT_EQ(local.sent[0].lots, "2") << "typed lots win over the released ones";
            EXPECT_EQ(local.sent[0].batch, 5);
        }
    }
}

// With lots "-1" the 3 cancelled lots of the row are sent; compare the typed "2" above, which
// stands against a row with 3.
TEST_F(PendingOrdersTest, DefaultLotsFromTheRowTakeItsCancelledAmount) {
    pending.AddPendingOrder(Replace(1, 700, 9, "80001"), 0);
    pending.OnListAnswer({Row(700, 80001, "5", "3")});
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].lots, "3");
}

TEST_F(PendingOrdersTest, TheCheckPollsEachBatchOnceAndTimesOut) {
    // Ten records share batch 42 and must lead to one request for it, not ten.
    for (int i = 0; i < 10; ++i)
        pending.AddPendingOrder(Replace(1, 800 + i, 42, "80001", "-1", 0), 0);
    pending.AddPendingOrder(Replace(1, 900, 43, "80002", "-1", 0), 0);
    pending.CheckPendingOrders(500); // before the first second: nothing
    EXPECT_TRUE(host.detailRequests.empty());
    pending.CheckPendingOrders(1500); // off phase
    EXPECT_TRUE(host.detailRequests.empty());
    pending.CheckPendingOrders(2100);
    // Batch 43 was added last and is asked first: the check walks from the newest record to the
    // oldest. The time-out lines below follow the same order, starting with entrust 900.
    EXPECT_EQ(host.detailRequests, (std::vector<int>{43, 42}));

    pending.CheckPendingOrders(6000); // not yet more than the wait
    EXPECT_FALSE(pending.Empty());
    host.detailRequests.clear();
    // One past 6000 is the first time that counts as too late. Records that time out are dropped
    // without another request for their batch.
    pending.CheckPendingOrders(6001);
    EXPECT_TRUE(pending.Empty());
    EXPECT_TRUE(host.detailRequests.empty());
    ASSERT_EQ(host.logs.size(), 11u);
    EXPECT_EQ(host.logs[0].second, -2) << "stands until the user acts";
    EXPECT_NE(host.logs[0].first.find("等待原委托(900)撤单状态超时"), std::string::npos);
    // Both batches ended failed: one summary each, every account listed.
    ASSERT_EQ(host.summaries.size(), 2u);
    EXPECT_NE(host.summaries[0].find("代理委托[43]撤单改价完成"), std::string::npos);
    EXPECT_NE(host.summaries[0].find("80002[李四] : 等待原委托撤单回报超时!"), std::string::npos);
    EXPECT_TRUE(pending.Results().empty());
}

// A close whose fill return came before the list that gave its entrust number is seen
// filled in a later list: the waiting client's list is asked again, once a pass for each
// client, until the close fills or the wait ends; a fill seen ends the asking.
TEST_F(PendingOrdersTest, AWaitingCloseAsksForItsClientsListUntilItFills) {
    for (const int kind : {3, 4}) {
        SCOPED_TRACE(kind);
        FakeHost local;
        AgentPendingOrders waiting(local);
        // Shanghai's close of today's and older lots waits as two records.
        waiting.Add(Replace(kind, 71, 0, "80001", "2", 0));
        waiting.Add(Replace(kind, 72, 0, "80001", "3", 0));
        waiting.Add(Replace(kind, 73, 0, "80002", "1", 0));
        waiting.CheckPendingOrders(500);  // before the first second: the list just asked
        waiting.CheckPendingOrders(1500); // off phase
        EXPECT_TRUE(local.listRequests.empty());
        waiting.CheckPendingOrders(2100);
        // Two records of 80001 give one request, and the client added last comes first.
        EXPECT_EQ(local.listRequests, (std::vector<std::string>{"80002", "80001"}));

        // Entrusts 73 and 72 are filled and open their opposite orders; 71 with status 2 stays, so
        // only its client is asked for in the next pass.
        waiting.OnListAnswer({Row(73, 80002, "8"), Row(71, 80001, "2"), Row(72, 80001, "8")});
        ASSERT_EQ(local.reverseOpens.size(), 2u);
        local.listRequests.clear();
        waiting.CheckPendingOrders(2900);
        EXPECT_EQ(local.listRequests, (std::vector<std::string>{"80001"}));
        waiting.OnListAnswer({Row(71, 80001, "8")});
        EXPECT_TRUE(waiting.Empty());
        local.listRequests.clear();
        waiting.CheckPendingOrders(3100);
        EXPECT_TRUE(local.listRequests.empty());
        EXPECT_TRUE(local.logs.empty()) << "no time-out";
    }
}

TEST_F(PendingOrdersTest, OtherKindsTimeOutWithTheirOwnReports) {
    // An entrust number of -1 stands for a close whose number is not known yet. It runs out of
    // time like the others.
    pending.Add(Replace(3, -1, 0, "80001", "5", 0));
    pending.Add(Replace(5, 10, 0, "80001", "5", 0));
    pending.CheckPendingOrders(6001);
    EXPECT_TRUE(pending.Empty());
    ASSERT_EQ(host.logs.size(), 1u); // the refill goes silently
    EXPECT_EQ(host.logs[0].first,
              "代理委托[资金帐号:80001][反向开仓|方式1]等待平仓委托状态超时，发送新委托取消，"
              "请手工查询委托进行相应的委托操作！");
    EXPECT_EQ(host.logs[0].second, -2);
}

TEST_F(PendingOrdersTest, BatchSummaryWaitsForEveryOutcome) {
    pending.AddPendingOrder(Replace(1, 1, 7, "80001"), 0);
    pending.AddPendingOrder(Replace(1, 2, 7, "80002"), 0);
    pending.AddPendingOrder(Replace(1, 3, 7, "80003"), 0);
    // Answers are matched by the old order's entrust number, the first argument. No cancel push is
    // needed before them, as the outcomes are kept apart from the waiting records.
    pending.OnReplaceOrderAnswer(1, 0, "", "7", "11");
    pending.OnReplaceOrderAnswer(2, -1, "资金不足，相关参数:x", "", "");
    EXPECT_TRUE(host.summaries.empty());
    pending.OnReplaceOrderAnswer(3, 0, "", "7", "13");
    ASSERT_EQ(host.summaries.size(), 1u);
    // Only the failed client is listed, with the reason shortened: 资金不足， stands before the marker
    // and loses its last two characters, which leaves 资金不.
    EXPECT_EQ(host.summaries[0],
              "代理委托[7]撤单改价完成,有如下账户委托失败:\n80002[李四] : 资金不\n");
    EXPECT_TRUE(pending.Results().empty());
    EXPECT_EQ(
        host.logs[0],
        std::make_pair(std::string("[代理委托|撤单改价]下单成功！委托批号：7 委托号：11"), 1));
}

// Kind 2 has no summary to wait for: the failure is shown as soon as its answer comes, and both
// outcomes are then forgotten.
TEST_F(PendingOrdersTest, SingleResultsGoWithTheirOutcome) {
    pending.AddPendingOrder(Replace(2, 1, 0, "80001"), 1);
    pending.AddPendingOrder(Replace(2, 2, 0, "80002"), 1);
    pending.OnReplaceOrderAnswer(1, 0, "", "0", "5");
    pending.OnReplaceOrderAnswer(2, -1, "价格超出涨跌停", "", "");
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(host.failures[0], "代理用户80002[李四],撤单改价失败\n价格超出涨跌停");
    EXPECT_TRUE(pending.Results().empty());
}

TEST(CutBeforeRelatedParams, WorksOnCharactersAndStopsAtTheStart) {
    struct Case {
        const char* text;
        const char* cut;
    };
    for (const Case c :
         {Case{"保证金不足，请检查相关参数", "保证金不足，请"},
          Case{"no funds ab相关参数", "no fund"}, Case{"x相关参数", ""}, Case{"相关参数", ""},
          Case{"a中相关参数", ""}, Case{"价格超出涨跌停", "价格超出涨跌停"}})
        EXPECT_EQ(
            AgentPendingOrders::CutBeforeRelatedParams(QString::fromUtf8(c.text)).toStdString(),
            c.cut)
            << c.text;
}

TEST_F(PendingOrdersTest, RefillTakesThePushOrTheRow) {
    pending.Add(Replace(5, 31, 0, "80001"));
    pending.OnStatusPush(Push(31, 80001, '6'));
    ASSERT_EQ(host.fills.size(), 1u);
    // 5 ordered less 2 filled. The withdrawn amount in this push is 0, so it cannot be the source
    // of the 3.
    EXPECT_EQ(host.fills[0].lots, 3);
    EXPECT_FALSE(host.fills[0].buy);
    // The push carries the name 平今仓, which is turned into code 4. The row further down already
    // holds codes, and they are passed on as they are.
    EXPECT_EQ(host.fills[0].openClose, "4");
    EXPECT_EQ(host.fills[0].contractCode, "cu2501");
    EXPECT_TRUE(pending.Empty());

    pending.Add(Replace(5, 32, 0, "80002"));
    PendingListRow row = Row(32, 80002, "5");
    row.contractCode = "al2502";
    row.entrustAmount = 4;
    row.businessAmount = 1;
    row.entrustBs = "1";
    row.futuresDirection = "2";
    pending.OnListAnswer({row});
    ASSERT_EQ(host.fills.size(), 2u);
    EXPECT_EQ(host.fills[1].fundAccount, "80002");
    // Again the unfilled rest, 4 less 1, although the row's cancelled amount is "0".
    EXPECT_EQ(host.fills[1].lots, 3);
    EXPECT_TRUE(host.fills[1].buy);
    EXPECT_EQ(host.fills[1].openClose, "2");
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(PendingOrdersTest, ReverseOperationFindsItsCloseThenOpensOnTheFill) {
    PendingReplaceOrder r = Replace(3, -1, 0, "80001", "5");
    FixedText::write(r.futuresDirection, "2");
    FixedText::write(r.entrustBs, "2");
    FixedText::write(r.hedgeType, "1");
    FixedText::write(r.price, "70120.5");
    pending.Add(r);
    // The kind is part of the question: the same account and contract under kind 4 are not found.
    EXPECT_TRUE(pending.ReverseWaiting(3, "80001", "cu2501", "2"));
    EXPECT_FALSE(pending.ReverseWaiting(4, "80001", "cu2501", "2"));

    PendingListRow row = Row(444, 80001, "2");
    row.contractCode = "cu2501";
    row.futuresAccount = "T0001";
    row.entrustBs = "2";
    row.futuresDirection = "2";
    // A number here and text in the record; both stand for the same price and have to match.
    row.price = 70120.5;
    row.entrustAmount = 5;
    row.hedgeType = "0";
    row.exchType = "F2";
    // Contract, account, side, price and lots agree. The record's hedge "1" against the row's "0"
    // is enough to refuse the row on F2, while on F1 the same difference is let through.
    pending.MatchReverseOrders({row}); // hedge differs off F1: no match
    EXPECT_EQ(std::int32_t{pending.Records()[0].entrustNo}, -1);
    row.exchType = "F1";
    pending.MatchReverseOrders({row});
    // The number lies at offset 6 of the record, unaligned for a four-byte integer, so a copy is
    // compared.
    EXPECT_EQ(std::int32_t{pending.Records()[0].entrustNo}, 444);
    // Once its close is found, the record's direction turns from close to open, ready for the
    // order that follows the fill.
    EXPECT_EQ(FixedText::readTrimmed(pending.Records()[0].futuresDirection), "1");

    TTradeBackData fill;
    std::memset(&fill, 0, sizeof fill);
    fill.entrustNo = 444;
    fill.fundAccount = 80001;
    fill.status = '7';
    pending.OnFillPush(fill);
    // Status 7 does not complete the close, so the record stays; only 8 opens the opposite
    // position and removes it.
    EXPECT_TRUE(host.reverseOpens.empty());
    fill.status = '8';
    pending.OnFillPush(fill);
    ASSERT_EQ(host.reverseOpens.size(), 1u);
    EXPECT_TRUE(pending.Empty());
}
