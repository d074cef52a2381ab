/*
 * Checks what TProcessRecvData does with the answers to account queries: which grid is filled,
 * which message is shown and which follow-up calls are made. QueryDispatch unpacks a built answer
 * and sends it through DispatchAnswer to a FakeQueryHost, which plays both the grid and the
 * account host and records the calls. The page state set on the host beforehand decides the target
 * grid, and QueryGridTargetOf is also tested alone for that choice. The bill and combination
 * contract answers have effects of their own, further requests and a file on disk.
 */
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "FakeCommHost.h"
#include "IAccountAnswerHost.h"
#include "IQueryGridAnswerHost.h"
#include "TProcessRecvData.h"

namespace {

class FakeQueryHost : public FakeCommHost, public IQueryGridAnswerHost, public IAccountAnswerHost {
public:
    IQueryGridAnswerHost* QueryGridAnswerHost() override { return this; }
    IAccountAnswerHost* AccountAnswerHost() override { return this; }

    PageState TradePageState() const override { return state; }
    void FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) override {
        fills.push_back({gridName, layout});
        // The row count is taken now, because the reader belongs to QueryDispatch and is gone once
        // that returns.
        fillRows.push_back(reader.GetRecordCount());
    }
    void EntrustAnswerArrived(TBizUnpacker&) override { ++followUpRuns; }
    void FundAnswerArrived(TBizUnpacker& reader) override {
        // The field is used without a null check, so a successful fund answer in these tests has
        // to contain fetch_balance.
        fundFetch = reader.GetField("fetch_balance")->AsString();
    }
    void CheckFundAlarms(TBizUnpacker&) override { ++alarmChecks; }
    void AppendBillText(const std::string& text) override { bill += text; }
    void QuerySettlementBill(const std::string& frame) override { billFrames.push_back(frame); }
    QString AccountFolder() const override { return folder; }
    void QueryArbitContracts(int exchange) override { arbitQueries.push_back(exchange); }
    void ShowEntrustHint(int kind, const QString& text) override { hints.push_back({kind, text}); }

    PageState state;
    std::vector<QueryGridTarget> fills;
    std::vector<int> fillRows;
    int followUpRuns = 0;
    std::string fundFetch;
    int alarmChecks = 0;
    std::string bill;
    std::vector<std::string> billFrames;
    QString folder;
    std::vector<int> arbitQueries;
    std::vector<std::pair<int, QString>> hints;
};

void QueryDispatch(FakeCommHost& host, int functionNo, int returnCode,
                   const AnswerBuilder& answer) {
    // Held in a local so that it outlives the dispatch, which gets it by reference.
    const auto reader = answer.Reader();
    TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), functionNo, returnCode, std::string(),
                                     *reader);
}

AnswerBuilder QueryRefusal() {
    // Row is chained on a temporary, and the move carries its contents into the returned builder.
    return std::move(AnswerBuilder({"error_no", "error_info"}).Row({"-61", "[-61][拒绝]"}));
}

TEST(QueryGridTargetOf, FollowsPagesAndDialogs) {
    using S = IQueryGridAnswerHost::PageState;
    struct Case {
        int function;
        S state;
        const char* grid;
        int layout;
    };
    // The page number comes first in the state. On page 0, function 1503 has three targets: the
    // first flag selects AdvGridQueryHoldF, the first and third together AdvGrid_LockHold, and
    // neither the plain AdvGridQueryHold; on page 4 the first flag changes nothing. Functions
    // 1505, 1507 and 418 are shown here with the last flag on, and 1505 without it has no target.
    // An empty grid name means that nothing is to be filled.
    const Case cases[] = {
        {1503, S{0, true, false, true, false}, "AdvGrid_LockHold", 150300},
        {1503, S{0, true, false, false, false}, "AdvGridQueryHoldF", 150301},
        {1503, S{0, false, false, false, false}, "AdvGridQueryHold", 1503},
        {1503, S{4, true, false, false, false}, "AdvGridQueryHold", 1503},
        {1504, S{0, false, false, false, false}, "AdvGridEntrust", 1504},
        {1504, S{1, false, false, false, false}, "AdvGridQueryEntrust", 0},
        {1504, S{5, false, false, false, false}, "", 0},
        {1508, S{3, false, false, false, false}, "AdvGridQueryFund", 1508},
        {1508, S{4, false, true, false, false}, "AdvGridQueryFund", 1508},
        {1508, S{4, false, false, false, false}, "", 0},
        {1505, S{0, false, false, false, false}, "", 0},
        {1505, S{0, false, false, false, true}, "AdvGridQueryHisEntrust", 1505},
        {1507, S{0, false, false, false, true}, "AdvGridQueryHisBusin", 1507},
        {418, S{0, false, false, false, true}, "AdvGridQueryHisBank", 418},
        {404, S{2, false, false, false, false}, "AdvGridQueryCurrent", 404},
        {1506, S{2, false, false, false, false}, "AdvGridQueryBusin", 1506},
    };
    for (const Case& c : cases) {
        const QueryGridTarget target = QueryGridTargetOf(c.function, c.state);
        EXPECT_EQ(target.gridName, c.grid) << c.function;
        EXPECT_EQ(target.layout, c.layout) << c.function;
    }
}

TEST(QueryAnswers, EntrustAnswerOnAnotherPageRunsFollowUpsAndFillsNoGrid) {
    FakeQueryHost host;
    // Function 1504 has no target on page 5, as the table above shows, yet the follow-up and the
    // success message must still come.
    host.state.activeTradePage = 5;
    QueryDispatch(host, 1504, 0, AnswerBuilder({"entrust_no"}).Row({"1"}));
    EXPECT_EQ(host.followUpRuns, 1);
    EXPECT_TRUE(host.fills.empty());
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0], (std::pair<int, QString>{1, "『查委托』返回成功！"}));
}

TEST(QueryAnswers, FailuresShowTheirTextAndTouchNothing) {
    struct Case {
        int function;
        const char* prefix;
    };
    const Case cases[] = {{404, "『查流水』失败："},      {418, "『查历史转账』失败："},
                          {1503, "『查持仓』失败："},     {1504, "『查委托』失败："},
                          {1505, "『查历史委托』失败："}, {1506, "『查成交』失败："},
                          {1507, "『查历史成交』失败："}, {1508, "『查资金』失败："},
                          {1521, "『查询帐单』失败："}};
    for (const Case& c : cases) {
        FakeQueryHost host;
        // Page 0 with these flags on is a state in which several of the functions would have a
        // grid, so an empty fill list points to the failure and not to an absent target.
        host.state = {0, true, true, false, true};
        QueryDispatch(host, c.function, 1, QueryRefusal());
        ASSERT_EQ(host.returnMessages.size(), 1u) << c.function;
        // Kind 0 marks the failure messages here; successful queries with a text use 1.
        EXPECT_EQ(host.returnMessages[0].first, 0);
        // Only the start is compared, since the rest depends on the error text of the answer.
        EXPECT_TRUE(host.returnMessages[0].second.startsWith(QString::fromUtf8(c.prefix)))
            << host.returnMessages[0].second.toStdString();
        EXPECT_TRUE(host.fills.empty());
        EXPECT_EQ(host.followUpRuns, 0);
        EXPECT_TRUE(host.billFrames.empty());
    }
}

TEST(QueryAnswers, SuccessMessagesAndGrids) {
    struct Case {
        int function;
        int kind;
        const char* text;
        const char* grid;
    };
    // The two history queries, 418 and 1507, still send one message, but with kind 0 and an empty
    // text.
    const Case cases[] = {
        {404, 1, "『查流水』成功！", "AdvGridQueryCurrent"},
        {418, 0, "", "AdvGridQueryHisBank"},
        {1503, 1, "『查持仓』返回成功！", "AdvGridQueryHold"},
        {1506, 1, "『查成交』返回成功！", "AdvGridQueryBusin"},
        {1507, 0, "", "AdvGridQueryHisBusin"},
    };
    for (const Case& c : cases) {
        FakeQueryHost host;
        // Page 2 serves the current-day queries and the last flag the history ones, so one state
        // gives each of the five functions a grid.
        host.state = {2, false, false, false, true};
        QueryDispatch(host, c.function, 0, AnswerBuilder({"x"}).Row({"1"}).Row({"2"}));
        ASSERT_EQ(host.returnMessages.size(), 1u);
        EXPECT_EQ(host.returnMessages[0], (std::pair<int, QString>{c.kind, c.text}));
        ASSERT_EQ(host.fills.size(), 1u);
        EXPECT_EQ(host.fills[0].gridName, c.grid);
        EXPECT_EQ(host.fillRows[0], 2);
    }
}

TEST(QueryAnswers, FundAnswerFeedsTheHostBeforeTheGridAndAlarmsAfter) {
    FakeQueryHost host;
    host.state.activeTradePage = 3;
    QueryDispatch(host, 1508, 0, AnswerBuilder({"fetch_balance"}).Row({" 1000 "}));
    // The spaces around the number are kept, both for the host and for the stored operator text.
    EXPECT_EQ(host.fundFetch, " 1000 ");
    EXPECT_EQ(host.OperatorText(OperatorField::FetchBalance), " 1000 ");
    // A failed answer leaves the stored balance alone.
    QueryDispatch(host, 1508, -1,
                  AnswerBuilder({"fetch_balance", "error_no", "error_info"}).Row({"5", "-1", "x"}));
    EXPECT_EQ(host.OperatorText(OperatorField::FetchBalance), " 1000 ");
    // Still one fill and one alarm check after two answers, so the failed one reached neither.
    ASSERT_EQ(host.fills.size(), 1u);
    EXPECT_EQ(host.alarmChecks, 1);
}

TEST(QueryAnswers, BillInPartsAsksForTheNextFrameAndEndsWithE) {
    FakeQueryHost host;
    // An answer with vc_frame is one part of the bill. Its text is appended as it stands, with the
    // trailing space and no line break, and its frame value is handed to QuerySettlementBill; no
    // message is shown yet.
    QueryDispatch(
        host, 1521, 0,
        AnswerBuilder({"l_customer_id", "check_tab_data", "vc_frame"}).Row({"1", "part1 ", "1"}));
    QueryDispatch(
        host, 1521, 0,
        AnswerBuilder({"l_customer_id", "check_tab_data", "vc_frame"}).Row({"1", "part2", "2"}));
    EXPECT_TRUE(host.returnMessages.empty());
    // Without vc_frame each row is a line of its own and gets a CR LF. This answer also sends the
    // closing frame "e" and the one success message.
    QueryDispatch(host, 1521, 0, AnswerBuilder({"check_tab_data"}).Row({"L1"}).Row({"L2"}));
    EXPECT_EQ(host.bill, "part1 part2L1\r\nL2\r\n");
    EXPECT_EQ(host.billFrames, (std::vector<std::string>{"1", "2", "e"}));
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0], (std::pair<int, QString>{1, "『查帐单』返回成功！"}));
}

TEST(QueryAnswers, CombinationContractsReplaceTheExchangeFileUnlessEmpty) {
    QTemporaryDir dir;
    FakeQueryHost host;
    host.folder = dir.path();
    // The name is the trimmed exchange code followed by AC.dat, so the padded " F2 " in the third
    // row belongs to the same file.
    const QString path = QDir(dir.path()).filePath("F2AC.dat");
    QueryDispatch(host, 1533, 0,
                  AnswerBuilder({"arbicontract_id", "futu_exch_type"})
                      .Row({" SP c2405&c2409 ", "F2"})
                      .Row({"SP m2405&m2409", "F2"})
                      .Row({"SPC 豆一", " F2 "}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The contract names are trimmed, each line ends in CR LF, and the Chinese text is stored as
    // GBK, two bytes per character. The file is opened without text mode, so the line ends are
    // compared as they are on disk.
    EXPECT_EQ(file.readAll(),
              QByteArray("SP c2405&c2409\r\nSP m2405&m2409\r\nSPC \xB6\xB9\xD2\xBB\r\n"));
    // Closed here because the same QFile is opened again below, and opening an open one fails.
    file.close();
    EXPECT_EQ(host.arbitQueries, std::vector<int>{-1});

    QueryDispatch(host, 1533, 0, AnswerBuilder({"arbicontract_id", "futu_exch_type"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The three lines of the first answer are still there, so an answer without rows did not empty
    // the file.
    EXPECT_EQ(file.readAll().count('\n'), 3);
    file.close();

    // A code that is no exchange never names a file.
    QueryDispatch(host, 1533, 0,
                  AnswerBuilder({"arbicontract_id", "futu_exch_type"}).Row({"X", "../F1"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"F2AC.dat"});

    QueryDispatch(host, 1533, 1, QueryRefusal());
    // The failure is reported as a hint of kind -1, where the other queries use a return message.
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].first, -1);
    EXPECT_TRUE(host.hints[0].second.startsWith(QStringLiteral("『查询组合合约代码』失败：")));
}

} // namespace
