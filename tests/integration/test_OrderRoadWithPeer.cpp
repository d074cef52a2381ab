/*
 * Drives orders, cancels and contract checks over a real trade link to a test peer on the loopback
 * address and checks what arrives at each end. SetUp starts the peer, opens the link and logs in,
 * and the login yields the check value that an order must carry. The sender takes the request head
 * and the link from the host, and answers return to the same host as hint lines, counters and
 * contract fields. Order and cancel answers wait in a queue until a test calls DispatchUntil,
 * which handles them on the test's own thread; the contract checks finish within their own call.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "ContractQuoteRecord.h"
#include "EntrustSender.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "IContractAnswerTarget.h"
#include "IEntrustSendHost.h"
#include "IOrderEntryTarget.h"
#include "IOrderHintTarget.h"
#include "IOrderRefreshQueries.h"
#include "OrderPanelValidator.h"
#include "TFuturesZ4Comm.h"
#include "TProcessRecvData.h"
#include "TestPeer.h"
#include "TradeLinkSteps.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kOrderPatience = 10s; // an upper bound for a loopback answer, not a measurement

// The main window as far as one order's road needs it: the sender's services on
// the real trade link, and the entrust hint line of the answers.
class OrderRoadHost : public FakeCommHost,
                      public IEntrustSendHost,
                      public IContractAnswerTarget,
                      public IOrderEntryTarget,
                      public IOrderHintTarget,
                      public IOrderRefreshQueries {
public:
    // IEntrustSendHost
    void FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                       char (&opStation)[40]) const override {
        // The head is copied from userInfo at each call, so an order carries the account, password
        // and station that SetUp stored there for the login.
        FixedText::write(fundAccount, FixedText::readTrimmed(userInfo.fundAccount));
        FixedText::write(password, FixedText::readTrimmed(userInfo.password));
        FixedText::write(opStation, FixedText::readTrimmed(userInfo.opStation));
    }
    bool ConfirmEntrustSet() const override { return false; }
    bool ReverseModeActive() const override { return false; }
    // The host does not own the link. The fixture holds it in trade, sets this pointer in SetUp
    // and clears it in TearDown once the link is destroyed.
    ITradeLink* TradeLinkNow() override { return tradeLink; }
    void OrderPlaced(const OrderInput&, int) override {}
    void AfterRequestHook(int) override {}
    void WriteEntrustLog(const std::string& entry) override { log.push_back(entry); }

    // IOrderAnswerTargets
    IContractAnswerTarget* ContractAnswerTarget() override { return this; }
    // One object serves as the target for all four kinds of answer, so whatever DispatchAnswer
    // reports ends up in the fields of this host, where a test can read it.
    IOrderEntryTarget* OrderEntryTarget() override { return this; }
    IOrderHintTarget* OrderHintTarget() override { return this; }
    IOrderRefreshQueries* OrderRefreshQueries() override { return this; }

    // IContractAnswerTarget
    ContractAnswerReceiver ContractReceiver() const override {
        // Naming the order panel as receiver is what brings a contract answer to PanelContract
        // below; the handlers for the mini window and the dialog stay empty.
        return ContractAnswerReceiver::OrderPanel;
    }
    bool OrderDialogWaits() const override { return false; }
    bool LateRefusal(bool, const std::string&, bool) override { return false; }
    void StoreRequestedExchange(const std::string&) override {}
    void MiniContractChecked(bool, TBizUnpacker&) override {}
    void ModifyPriceLimits(long long, long long, long long) override {}
    void HoldDialogContract(TBizUnpacker&) override {}
    void LockDialogContract(TBizUnpacker&, int) override {}
    void ClearPanelAfterFailedCheck() override {}
    void PanelContract(TBizUnpacker& reader, int tag) override {
        // An empty exchange later means that no contract answer came this way, which
        // ContractTextCarriesPricesAndPositions relies on.
        exchange = reader.GetField(std::string_view("futu_exch_type"))->AsString();
        stepTag = tag;
    }

    // IOrderEntryTarget
    bool MiniEntrustShowing() const override { return false; }
    void MiniShowHint(int, const QString&) override {}
    void MiniOrderSent(bool, const QString&) override {}
    QString EntryCode() const override { return QString(); }
    QString EntryKpHint() const override { return QString(); }
    void SetEnableAmounts(long long, long long) override {}
    std::string FindContractEntry(const QString&) const override { return std::string(); }

    // IOrderHintTarget
    void ShowEntrustHint(int kind, const QString& text) override {
        // The hints are kept in the order of arrival. The tests expect kind 0 for an accepted
        // request and -1 for a refused one.
        hints.emplace_back(kind, text.toStdString());
    }
    void SetCodeBoxTag(int) override {}
    int WithdrawAllTag() const override { return 0; }
    void SetWithdrawAllTag(int) override {}
    void PlayEventSound(char) override {}

    // IOrderRefreshQueries
    bool ProfitLossPluginLoaded() const override { return false; }
    int ActiveTradePage() const override { return 1; }
    bool ShowHoldsTicked() const override { return false; }
    bool FillEntrustSet() const override { return true; }
    void QueryEntrusts(const std::string&) override { entrustQueries++; }
    void QueryHolds() override {}
    void QueryFund() override {}
    void QueryContractInfo(const QString&) override {}

    // The answer worker's part: dispatch what the kit's thread queued, until one of `function`.
    bool DispatchUntil(int function) {
        // The steady clock keeps the limit independent of changes to the system time. The deadline
        // is looked at between batches only, so a batch once taken is handled to its end even if
        // the time runs out meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + kOrderPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            bool seen = false;
            for (const Queued& answer : TakeAnswers()) {
                const auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
                reader->Open(answer.body.data(), answer.body.size());
                // The time text is a constant, so a test can compare a whole hint line, such as
                // "09:30:15 250 ->委托撤单指令已发出！", instead of cutting the time off first.
                TProcessRecvData::DispatchAnswer(AnswerSide::Of(*this), answer.functionNo,
                                                 answer.returnCode, "09:30:15 250 ->", *reader);
                // A match does not end the loop, because the rest of this batch has already left
                // the queue and would be lost. Answers of other functions are dispatched as well,
                // but they do not end the wait.
                seen = seen || answer.functionNo == function;
            }
            if (seen) {
                return true;
            }
            // The short sleep keeps the wait from taking a whole processor while the link's thread
            // still has to receive and queue the answer.
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // These fields are what the tests look at. They are filled only by the overrides above and are
    // not reset between steps, so a test with several requests counts on: one order and two
    // cancels make three hints.
    std::vector<std::string> log;
    std::vector<std::pair<int, std::string>> hints;
    std::string exchange;
    int stepTag = 0;
    int entrustQueries = 0;
};

// Gives each test its own peer, host and logged-in link, so orders and positions of one test are
// not seen by the next. A failed step in SetUp ends the test before its body runs.
class OrderRoadWithPeer : public ::testing::Test {
protected:
    void SetUp() override {
        const auto data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
        ASSERT_TRUE(peer->Start());
        // The address and port have to be in the host before the link is opened, and the port can
        // be asked for only once the peer has started.
        host.SetOperatorText(OperatorField::TradeServer, "127.0.0.1");
        host.SetOperatorText(OperatorField::FundAccount, "80001");
        host.tradePort = peer->TradePort();
        host.userInfo.windowHandle = 4711;
        FixedText::write(host.userInfo.fundAccount, "80001");
        FixedText::write(host.userInfo.password, "111111");
        FixedText::write(host.userInfo.opStation, "PC-ST;001122AABBCC");
        trade = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        host.tradeLink = trade.get();
        ASSERT_EQ(OpenTradeLink(*trade, host, host), 0);
        ASSERT_TRUE(WaitTradeLinkReady(*trade));
        trade->SendLogin(host.userInfo); // sets the check value the peer verifies
        // The flag is read right after SendLogin with no wait between, so the login's answer has
        // to be handled before that call returns.
        ASSERT_TRUE(host.loggedIn);
    }

    void TearDown() override {
        // The link's events may still read the host until the link is gone.
        trade.reset();
        host.tradeLink = nullptr;
        // GoogleTest runs TearDown even when SetUp stopped at a fatal assertion, so the peer is
        // still null if its data could not be loaded.
        if (peer) {
            peer->Stop();
        }
    }

    // Walks the whole record and keeps the latest match. When there is none it returns a default
    // Request without fields, on which fields.at() throws.
    TestPeer::Request LastRequest(int function) const {
        TestPeer::Request last;
        for (const TestPeer::Request& request : peer->Received()) {
            if (request.functionNo == function) {
                last = request;
            }
        }
        return last;
    }

    // Members are destroyed in reverse order of declaration: the link first, then the peer, and
    // the host last. Keep the host above the link, whose events read it.
    OrderRoadHost host;
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TFuturesZ4Comm> trade;
};

// Follows one order from the panel's texts to the peer's record and back to the hint line, then
// cancels it twice to get one accepted and one refused cancel.
TEST_F(OrderRoadWithPeer, ValidatedPanelReachesThePeerAndTheAnswerTheHintLine) {
    OrderPanelInput panel;
    // The panel's texts are not what goes out: the leading space of the code is gone in the
    // request, "1 买入" becomes entrust_bs "1", and the price "3100", which lies between 2900 and
    // 3300, travels as "3100.000".
    panel.codeText = QStringLiteral(" m2501");
    panel.exchangeHint = QStringLiteral("F2");
    panel.tradingCodeText = QStringLiteral("DL80001");
    panel.bsText = QStringLiteral("1 买入");
    panel.kpText = QStringLiteral("1 开仓");
    panel.priceText = QStringLiteral("3100");
    panel.lotsText = QStringLiteral("2");
    panel.upLimitText = QStringLiteral("3300");
    panel.downLimitText = QStringLiteral("2900");
    const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
    ASSERT_TRUE(verdict.ok) << verdict.fault.toStdString();

    EntrustSender sender(host);
    ASSERT_TRUE(sender.SendEntrust(verdict.record, 0));
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, kOrderPatience));
    const TestPeer::Request request = LastRequest(1004);
    // The whole map is compared, so an additional or missing field fails the test too. The
    // exchange is expected empty although the panel was given "F2".
    const std::map<std::string, std::string> expected = {
        {"identity_type", ""},
        {"op_entrust_way", "7"},
        {"op_station", "PC-ST;001122AABBCC"},
        {"branch_no", "12"},
        {"function_id", "1004"},
        {"fund_account", "80001"},
        {"password", "111111"},
        {"futures_account", "DL80001"},
        {"futu_exch_type", ""},
        {"contract_code", "m2501"},
        {"entrust_bs", "1"},
        {"futures_direction", "1"},
        {"futu_entrust_price", "3100.000"},
        {"entrust_amount", "2"},
        {"hedge_type", "0"},
        {"check_field", host.checkValue},
    };
    EXPECT_EQ(request.fields, expected);

    ASSERT_TRUE(host.DispatchUntil(1004));
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].first, 0);
    // The peer gives out the order number, so the expected text is built from the newest entry of
    // its book instead of a fixed number.
    const std::string entrustNo = std::to_string(peer->Orders().Entrusts("80001").back().entrustNo);
    EXPECT_EQ(host.hints[0].second, "09:30:15 250 ->委托指令已发出！委托号：" + entrustNo);
    EXPECT_EQ(host.entrustQueries, 1);
    ASSERT_EQ(host.log.size(), 1u);

    // The cancel of that order, then a second cancel the counter refuses.
    OrderInput cancel{};
    FixedText::write(cancel.fund_account, "80001");
    FixedText::write(cancel.password, "111111");
    cancel.entrust_no = std::stoi(entrustNo);
    ASSERT_TRUE(trade->WithdrawEntrust(cancel));
    ASSERT_TRUE(host.DispatchUntil(1005));
    // The same cancel is sent again unchanged. Its order is already withdrawn by now, so the peer
    // refuses it and the hint comes with -1.
    ASSERT_TRUE(trade->WithdrawEntrust(cancel));
    ASSERT_TRUE(host.DispatchUntil(1005));
    ASSERT_EQ(host.hints.size(), 3u);
    EXPECT_EQ(host.hints[1],
              (std::pair<int, std::string>{0, "09:30:15 250 ->委托撤单指令已发出！"}));
    EXPECT_EQ(host.hints[2].first, -1);
    EXPECT_NE(host.hints[2].second.find("委托撤单指令发送失败:"), std::string::npos);
}

// Fills the order record directly instead of passing OrderPanelValidator, so a price of 3400 gets
// as far as the counter and the refusal is the counter's own.
TEST_F(OrderRoadWithPeer, RefusedOrderShowsTheCountersReason) {
    OrderInput order{};
    FixedText::write(order.contract_code, "m2501");
    FixedText::write(order.futures_account, "DL80001");
    FixedText::write(order.entrust_bs, "1");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, "3400"); // above the up limit 3300
    FixedText::write(order.entrust_amount, "1");
    FixedText::write(order.hedge_type, "0");
    EntrustSender sender(host);
    ASSERT_TRUE(sender.SendEntrust(order, 0));
    ASSERT_TRUE(host.DispatchUntil(1004));
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].first, -1);
    EXPECT_NE(host.hints[0].second.find("委托指令发送失败:"), std::string::npos);
    EXPECT_NE(host.hints[0].second.find("委托价格超出涨跌停板"), std::string::npos)
        << host.hints[0].second;
}

TEST_F(OrderRoadWithPeer, SynchronousContractCheckReachesThePanel) {
    OrderInput check{};
    FixedText::write(check.fund_account, "80001");
    FixedText::write(check.password, "111111");
    FixedText::write(check.contract_code, "i2501");
    ASSERT_TRUE(trade->CheckContractSync(check));
    EXPECT_EQ(host.exchange, "F2");
    // The tag starts at 0, so 500 shows that PanelContract ran, and it did so inside the call:
    // nothing here dispatches a queue.
    EXPECT_EQ(host.stepTag, 500);
}

} // namespace

namespace {

TEST_F(OrderRoadWithPeer, ContractTextCarriesPricesAndPositions) {
    // The four numbers come back in the same order as buy_amount 10, sale_amount 4,
    // real_buy_amount 3 and real_sale_amount 1. They all differ, so two swapped fields would be
    // noticed.
    peer->Orders().SetPosition("80001", "i2501", {10, 4, 3, 1});
    ASSERT_TRUE(peer->SetMarketPrice("i2501", 820.5));
    host.tradeUp = true;
    ContractQuoteRecord record{};
    ASSERT_TRUE(trade->CheckContractText("i2501", record));
    EXPECT_EQ(FixedText::read(record.uplimited_price), "880.500");
    EXPECT_EQ(FixedText::read(record.downlimited_price), "760.000");
    EXPECT_EQ(FixedText::read(record.futu_last_price), "820.500");
    EXPECT_EQ(FixedText::read(record.futu_exch_type), "F2");
    EXPECT_EQ(FixedText::read(record.buy_amount), "10");
    EXPECT_EQ(FixedText::read(record.sale_amount), "4");
    EXPECT_EQ(FixedText::read(record.real_buy_amount), "3");
    EXPECT_EQ(FixedText::read(record.real_sale_amount), "1");
    EXPECT_EQ(LastRequest(1002).fields.at("contract_code"), "i2501");
    EXPECT_EQ(LastRequest(1002).fields.at("fund_account"), "80001");
    // The answer went to the caller, not to the order panel's handler.
    EXPECT_TRUE(host.exchange.empty());

    // The record starts zeroed, so an empty buy_amount shows that the failed check wrote nothing
    // into it.
    ContractQuoteRecord unknown{};
    EXPECT_FALSE(trade->CheckContractText("zz9999", unknown));
    EXPECT_EQ(FixedText::read(unknown.buy_amount), "");
    // With tradeUp off even i2501, which was answered a moment ago, is refused, so the flag alone
    // decides here.
    host.tradeUp = false;
    EXPECT_FALSE(trade->CheckContractText("i2501", record));
}

} // namespace
