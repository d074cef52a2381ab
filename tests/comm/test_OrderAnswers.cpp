/*
 * Feeds hand-built server answers for order functions into TProcessRecvData::DispatchAnswer and
 * compares what the handlers do. One recording object stands behind four target interfaces, so
 * calls through different interfaces land in a single list and their order can be checked; the
 * return messages are kept in a separate list. A test sets the target's fields first, because the
 * handlers read them during the dispatch. The function number selects the handler: 1002 checks a
 * contract, 1003 a price, 1004 answers an order, 1005 a withdrawal and 1059 the withdrawal of all
 * orders.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "ContractCheckAnswer.h"
#include "FakeCommHost.h"
#include "IContractAnswerTarget.h"
#include "IOrderEntryTarget.h"
#include "IOrderHintTarget.h"
#include "IOrderRefreshQueries.h"
#include "TProcessRecvData.h"

namespace {

// Records every call as one line, so a test compares what the handler did, in order.
class RecordingOrderTarget : public IContractAnswerTarget,
                             public IOrderEntryTarget,
                             public IOrderHintTarget,
                             public IOrderRefreshQueries {
public:
    ContractAnswerReceiver ContractReceiver() const override { return receiver; }
    bool OrderDialogWaits() const override { return dialogWaits; }
    // Goes into noted and not into calls, so the lists expected in calls stay free of this
    // question. For a refusal, a true result makes the handler drop the answer.
    bool LateRefusal(bool success, const std::string& contractCode, bool synchronous) override {
        noted.push_back(std::string(success ? "ok " : "refused ") + contractCode +
                        (synchronous ? " sync" : " async"));
        return lateRefusal;
    }
    void StoreRequestedExchange(const std::string& exchange) override {
        Add("exchange " + exchange);
    }
    // The unpacker is ignored here and in the contract methods below; the lines show who received
    // the answer, not which fields were read from it.
    void MiniContractChecked(bool success, TBizUnpacker&) override {
        Add(std::string("mini contract ") + (success ? "ok" : "failed"));
    }
    void ModifyPriceLimits(long long up, long long down, long long step) override {
        Add("modify limits " + std::to_string(up) + " " + std::to_string(down) + " " +
            std::to_string(step));
    }
    void HoldDialogContract(TBizUnpacker&) override { Add("hold dialog"); }
    void LockDialogContract(TBizUnpacker&, int tag) override {
        Add("lock dialog " + std::to_string(tag));
    }
    void ClearPanelAfterFailedCheck() override { Add("clear panel"); }
    void PanelContract(TBizUnpacker&, int tag) override { Add("panel " + std::to_string(tag)); }
    bool MiniEntrustShowing() const override { return miniShowing; }
    void MiniShowHint(int kind, const QString& text) override {
        Add("mini hint " + std::to_string(kind) + " " + text.toStdString());
    }
    void MiniOrderSent(bool success, const QString& text) override {
        Add(std::string("mini sent ") + (success ? "ok " : "failed ") + text.toStdString());
    }
    QString EntryCode() const override { return code; }
    QString EntryKpHint() const override { return kpHint; }
    void SetEnableAmounts(long long usable, long long maximum) override {
        Add("amounts " + std::to_string(usable) + " " + std::to_string(maximum));
    }
    // Returns the entry for the current code alone; an empty string stands for a contract without
    // an entry.
    std::string FindContractEntry(const QString& c) const override {
        return c == code ? bailLine : std::string();
    }
    void ShowEntrustHint(int kind, const QString& text) override {
        Add("hint " + std::to_string(kind) + " " + text.toStdString());
    }
    void SetCodeBoxTag(int tag) override { Add("code tag " + std::to_string(tag)); }
    bool ProfitLossPluginLoaded() const override { return profitLoss; }
    int ActiveTradePage() const override { return page; }
    bool ShowHoldsTicked() const override { return showHolds; }
    int WithdrawAllTag() const override { return withdrawAllTag; }
    // Stores the tag as well as recording it, so a later WithdrawAllTag returns the new value.
    void SetWithdrawAllTag(int tag) override {
        withdrawAllTag = tag;
        Add("withdraw-all tag " + std::to_string(tag));
    }
    bool FillEntrustSet() const override { return fillEntrust; }
    void QueryEntrusts(const std::string& position) override { Add("entrusts " + position); }
    void QueryHolds() override { Add("holds"); }
    void QueryFund() override { Add("fund"); }
    void QueryContractInfo(const QString& c) override { Add("contract " + c.toStdString()); }
    void PlayEventSound(char slot) override { Add(std::string("sound ") + slot); }

    void Add(std::string line) { calls.push_back(std::move(line)); }

    // The defaults describe an order panel with nothing special open: page 1, no mini window, no
    // plugin and no cancel-all in progress. A test changes the fields its case is about.
    ContractAnswerReceiver receiver = ContractAnswerReceiver::OrderPanel;
    bool dialogWaits = false;
    bool lateRefusal = false;
    bool miniShowing = false;
    QString code = QStringLiteral("m2409");
    QString kpHint = QStringLiteral("1");
    std::string bailLine;
    bool profitLoss = false;
    int page = 1;
    bool showHolds = false;
    int withdrawAllTag = 0;
    bool fillEntrust = true;
    std::vector<std::string> calls;
    std::vector<std::string> noted; // the answers LateRefusal was asked about
};

// Returns the same target for the four interfaces. The host owns it, so a new OrderHost starts
// with empty lists and the default settings.
class OrderHost : public FakeCommHost {
public:
    IContractAnswerTarget* ContractAnswerTarget() override { return &target; }
    IOrderEntryTarget* OrderEntryTarget() override { return &target; }
    IOrderHintTarget* OrderHintTarget() override { return &target; }
    IOrderRefreshQueries* OrderRefreshQueries() override { return &target; }
    RecordingOrderTarget target;
};

using Calls = std::vector<std::string>;

// A time stamp marks an asynchronous answer, an empty one a synchronous answer. The default is
// therefore asynchronous, and handlers put the stamp with its arrow before their hint texts.
void OrderDispatch(OrderHost& host, int functionNo, int returnCode, const AnswerBuilder& answer,
                   const std::string& time = "09:30:15 250 ->") {
    const auto reader = answer.Reader();
    TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), functionNo, returnCode, time, *reader);
}

// error_no is a column of the answer and separate from the return code given to OrderDispatch,
// which decides between success and failure; the tests pair -61 with both -1 and 2.
AnswerBuilder Refusal() {
    return std::move(AnswerBuilder({"error_no", "error_info"}).Row({"-61", "资金不足"}));
}

AnswerBuilder Contract(const std::string& step) {
    return std::move(AnswerBuilder({"futu_exch_type", "futu_price_step", "uplimited_price",
                                    "downlimited_price", "contract_code"})
                         .Row({" F3 ", step, "3700.55", "3300.45", "cu2409"}));
}

TEST(CheckContractAnswer, GoesToTheOneReceiverThatWaits) {
    struct Case {
        ContractAnswerReceiver receiver;
        int returnCode;
        Calls calls;
    };
    // The price dialog gets the values times 10000: 3700.55 becomes 37005500 and the step 0.2
    // becomes 2000. The lock dialog and the panel get the step times 1000 as a tag, 200, so the
    // two scales must not be mixed. On failure the mini window is told and the panel is cleared.
    const Case cases[] = {
        {ContractAnswerReceiver::ExchangeOnly, 0, {"exchange F3"}},
        {ContractAnswerReceiver::MiniEntrust, 0, {"mini contract ok"}},
        {ContractAnswerReceiver::MiniEntrust, -1, {"mini contract failed"}},
        {ContractAnswerReceiver::ModifyPriceDialog, 0, {"modify limits 37005500 33004500 2000"}},
        {ContractAnswerReceiver::HoldOperationDialog, 0, {"hold dialog"}},
        {ContractAnswerReceiver::LockDialog, 0, {"lock dialog 200"}},
        {ContractAnswerReceiver::OrderPanel, 0, {"panel 200"}},
        {ContractAnswerReceiver::OrderPanel, -1, {"clear panel"}},
    };
    for (const Case& c : cases) {
        OrderHost host;
        host.target.receiver = c.receiver;
        OrderDispatch(host, 1002, c.returnCode, c.returnCode == 0 ? Contract("0.2") : Refusal());
        EXPECT_EQ(host.target.calls, c.calls) << static_cast<int>(c.receiver);
    }
}

TEST(CheckContractAnswer, TheOrderPanelsReadEveryFieldTrimmedByItsName) {
    // The answer's columns in another order than the record's, padded as the server pads.
    const auto reader =
        AnswerBuilder({"sale_amount", "buy_amount", "enable_balance", "pre_square_price",
                       "futu_open_price", "futu_last_price", "buy_high_amount", "sale_low_amount",
                       "buy_high_price", "sale_low_price", "downlimited_price", "uplimited_price",
                       "futu_price_step", "contract_code", "futu_exch_type"})
            .Row({"1 ", "2 ", "3.5 ", " 4", "5", "6", "7", "8", "9", "10", "11", "12", "0.2",
                  " cu2409 ", " F3 "})
            .Reader();
    const ContractCheckAnswer answer = ContractCheckAnswer::Read(*reader);
    const std::vector<QString> read{
        answer.exchange,      answer.contractCode, answer.priceStep, answer.upLimit,
        answer.downLimit,     answer.askPrice,     answer.bidPrice,  answer.askVolume,
        answer.bidVolume,     answer.lastPrice,    answer.openPrice, answer.preSquarePrice,
        answer.enableBalance, answer.buyAmount,    answer.saleAmount};
    // The values count down in the record's order because the row lists the columns in reverse. No
    // two fields share a value, so a swapped pair, such as ask price 10 and bid price 9, would
    // show.
    const std::vector<QString> expected{"F3", "cu2409", "0.2", "12", "11",  "10", "9", "8",
                                        "7",  "6",      "5",   "4",  "3.5", "2",  "1"};
    EXPECT_EQ(read, expected);
}

TEST(CheckContractAnswer, FailureShowsTheErrorAndSparesAWaitingDialog) {
    OrderHost host;
    // The receiver is still the order panel, whose failure would otherwise be recorded as "clear
    // panel"; the waiting dialog suppresses that, while the message line still gets the error.
    host.target.dialogWaits = true;
    OrderDispatch(host, 1002, -1, Refusal());
    EXPECT_TRUE(host.target.calls.empty());
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0].first, 0);
    EXPECT_TRUE(host.returnMessages[0].second.startsWith(QStringLiteral("『检查合约代码』失败：")))
        << host.returnMessages[0].second.toStdString();
}

TEST(CheckContractAnswer, EveryAnswerButAnExchangeOnlyOneIsNotedBeforeItIsHandedOn) {
    struct Case {
        ContractAnswerReceiver receiver;
        int returnCode;
        std::string time;
        Calls noted;
    };
    // A refusal carries no contract code, which leaves two blanks in a row in its note. Sync or
    // async follows the time stamp and not the receiver. An exchange-only answer is not asked
    // about, so its list stays empty.
    const Case cases[] = {
        {ContractAnswerReceiver::OrderPanel, 0, "09:30:15 250 ->", {"ok cu2409 async"}},
        {ContractAnswerReceiver::OrderPanel, 2, "09:30:15 250 ->", {"refused  async"}},
        {ContractAnswerReceiver::OrderPanel, 2, "", {"refused  sync"}},
        {ContractAnswerReceiver::MiniEntrust, 0, "", {"ok cu2409 sync"}},
        {ContractAnswerReceiver::LockDialog, 2, "09:30:15 250 ->", {"refused  async"}},
        {ContractAnswerReceiver::ExchangeOnly, 0, "", {}},
    };
    for (const Case& c : cases) {
        OrderHost host;
        host.target.receiver = c.receiver;
        OrderDispatch(host, 1002, c.returnCode, c.returnCode == 0 ? Contract("0.2") : Refusal(),
                      c.time);
        EXPECT_EQ(host.target.noted, c.noted) << static_cast<int>(c.receiver) << " " << c.time;
    }
}

TEST(CheckContractAnswer, ALateRefusalLeavesThePanelsAndTheMessageLineAlone) {
    for (const ContractAnswerReceiver receiver :
         {ContractAnswerReceiver::OrderPanel, ContractAnswerReceiver::MiniEntrust}) {
        OrderHost host;
        host.target.receiver = receiver;
        // Once the target calls the refusal late, the handler stops: no panel is cleared, no mini
        // window is told and no error message is shown.
        host.target.lateRefusal = true;
        OrderDispatch(host, 1002, 2, Refusal());
        EXPECT_TRUE(host.target.calls.empty()) << static_cast<int>(receiver);
        EXPECT_TRUE(host.returnMessages.empty()) << static_cast<int>(receiver);
    }
}

TEST(PriceStepTag, StepTimesThousand) {
    // 0.2 times 1000 is 200, and 0.05 gives 50 after trimming. Text that is no number yields 1
    // rather than 0, and so does 1e12, whose product 1e15 does not fit a 32-bit int.
    const std::pair<const char*, int> cases[] = {
        {"0.2", 200}, {"5", 5000}, {" 0.05 ", 50}, {"x", 1}, {"", 1}, {"1e12", 1},
    };
    for (const auto& [step, tag] : cases) {
        EXPECT_EQ(TProcessRecvData::PriceStepTag(step), tag) << step;
    }
}

TEST(CheckPriceAnswer, UsableLotsRoundDownToTheVolumeUnit) {
    struct Case {
        const char* kpHint;
        std::string bailLine;
        const char* expected;
    };
    // Fields: exchange, code, name, hand, step, opening unit, ..., closing unit (8).
    const Case cases[] = {
        {"1", "F2,m2409,豆粕,10,1,2,x,x,3,", "amounts 6 20"},
        {"2", "F2,m2409,豆粕,10,1,2,x,x,3,", "amounts 6 20"},
        {"4", "F2,m2409,豆粕,10,1,2,x,x,5,", "amounts 5 20"},
        {"1", "", "amounts 7 20"},
        {"1", "F2,m2409,豆粕,10,1,0,", "amounts 7 20"},
        {"1", "F2,m2409,豆粕,10,1,1.5,", "amounts 7 20"},
    };
    for (const Case& c : cases) {
        OrderHost host;
        host.target.kpHint = QString::fromUtf8(c.kpHint);
        host.target.bailLine = c.bailLine;
        OrderDispatch(
            host, 1003, 0,
            std::move(AnswerBuilder({"enable_amount", "max_entrust_amount"}).Row({"7", "20"})));
        EXPECT_EQ(host.target.calls, Calls{c.expected}) << c.kpHint << " " << c.bailLine;
        ASSERT_EQ(host.returnMessages.size(), 1u);
        EXPECT_EQ(host.returnMessages[0].second.toStdString(), "『检查委托价格』返回成功");
    }
}

TEST(CheckPriceAnswer, FailureGoesToTheMiniWindowWhenItShows) {
    OrderHost host;
    host.target.miniShowing = true;
    OrderDispatch(host, 1003, -1, Refusal());
    ASSERT_EQ(host.target.calls.size(), 1u);
    // rfind with position 0 tests whether the line starts with this text; the wording after it is
    // left open.
    EXPECT_EQ(host.target.calls[0].rfind("mini hint 0 ", 0), 0u);
    EXPECT_TRUE(host.returnMessages.empty());
}

TEST(EntrustAnswer, SuccessShowsTheNumberAndRefreshes) {
    OrderHost host;
    host.target.page = 4;
    host.target.profitLoss = true;
    OrderDispatch(host, 1004, 0, std::move(AnswerBuilder({"entrust_no"}).Row({" 4711 "})));
    const std::string text = "09:30:15 250 ->委托指令已发出！委托号：4711";
    // The number arrives padded and is shown trimmed. The fund query belongs to the loaded plugin
    // and comes before the hint; the holds come last, because page 4 is active.
    EXPECT_EQ(host.target.calls,
              (Calls{"fund", "hint 0 " + text, "code tag 1", "entrusts 99999999", "holds"}));
}

TEST(EntrustAnswer, HoldsFollowOnlyOnTheirPages) {
    struct Case {
        int page;
        bool ticked;
        bool holds;
    };
    // Page 4 refreshes the holds without the tick, page 0 needs it, and on page 1 even the tick
    // does not bring them. Holds are the last query, so looking at the last call is enough.
    for (const Case c :
         {Case{4, false, true}, Case{0, true, true}, Case{0, false, false}, Case{1, true, false}}) {
        OrderHost host;
        host.target.page = c.page;
        host.target.showHolds = c.ticked;
        OrderDispatch(host, 1004, 0, std::move(AnswerBuilder({"entrust_no"}).Row({"1"})));
        EXPECT_EQ(host.target.calls.back() == "holds", c.holds) << c.page << c.ticked;
    }
}

TEST(EntrustAnswer, SynchronousAnswerHasNoStamp) {
    OrderHost host;
    host.target.miniShowing = true;
    OrderDispatch(host, 1004, 0, std::move(AnswerBuilder({"entrust_no"}).Row({"12"})), "");
    EXPECT_EQ(host.target.calls[0], "mini sent ok 委托指令已发出！委托号：12");
    EXPECT_EQ(host.target.calls[1], "hint 0 委托指令已发出！委托号：12");
}

TEST(EntrustAnswer, FailureShowsTheErrorInRedAndSounds) {
    OrderHost host;
    host.target.miniShowing = true;
    OrderDispatch(host, 1004, -1, Refusal());
    // Three calls and no more: a failed order starts none of the refresh queries that follow a
    // sent one.
    ASSERT_EQ(host.target.calls.size(), 3u);
    EXPECT_EQ(host.target.calls[0].rfind("mini sent failed 09:30:15 250 ->委托指令发送失败!", 0),
              0u);
    EXPECT_EQ(host.target.calls[1].rfind("hint -1 09:30:15 250 ->委托指令发送失败:", 0), 0u);
    EXPECT_NE(host.target.calls[1].find("资金不足"), std::string::npos) << host.target.calls[1];
    EXPECT_EQ(host.target.calls[2], "sound 9");
    // The return-message line is cleared first.
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_TRUE(host.returnMessages[0].second.isEmpty());
}

TEST(WithdrawAnswer, RefreshesUnlessACancelAllRuns) {
    OrderHost host;
    host.target.fillEntrust = false;
    host.target.showHolds = true;
    // The answer has a column and no row, so the handler must not need an entrust number. Ticked
    // holds are queried on page 1 here, unlike after a sent order.
    OrderDispatch(host, 1005, 0, AnswerBuilder({"entrust_no"}));
    EXPECT_EQ(host.target.calls,
              (Calls{"hint 0 09:30:15 250 ->委托撤单指令已发出！", "entrusts 99999999", "holds",
                     "contract m2409", "sound 3"}));

    OrderHost during;
    // A tag of 1 marks a cancel-all in progress: the queries are left out and the tag goes back to
    // 0, the value with which the host above refreshes. The hint and the sound stay.
    during.target.withdrawAllTag = 1;
    OrderDispatch(during, 1005, 0, AnswerBuilder({"entrust_no"}));
    EXPECT_EQ(during.target.calls, (Calls{"hint 0 09:30:15 250 ->委托撤单指令已发出！",
                                          "withdraw-all tag 0", "sound 3"}));
}

TEST(WithdrawAnswer, FailureShowsTheError) {
    OrderHost host;
    OrderDispatch(host, 1005, -1, Refusal());
    // One call means that neither a sound nor a refresh follows, whereas a failed order does play
    // a sound.
    ASSERT_EQ(host.target.calls.size(), 1u);
    EXPECT_EQ(host.target.calls[0].rfind("hint -1 09:30:15 250 ->委托撤单指令发送失败:", 0), 0u);
}

TEST(WithdrawAllAnswer, SuccessAndFailure) {
    OrderHost host;
    host.target.profitLoss = true;
    OrderDispatch(host, 1059, 0, AnswerBuilder({"error_no"}));
    // The fund query comes after the sound here, while for a sent order it came before the hint;
    // the comparison fixes that order.
    EXPECT_EQ(host.target.calls, (Calls{"hint 0 09:30:15 250 ->全部撤单指令已发出！",
                                        "entrusts 99999999", "sound 3", "fund"}));
    OrderHost failed;
    OrderDispatch(failed, 1059, -1, Refusal());
    // Compared as a whole, because this text is fixed and leaves out the server's reason.
    EXPECT_EQ(failed.target.calls, (Calls{"hint -1 09:30:15 250 ->全部撤单指令发送失败！"}));
}

} // namespace
