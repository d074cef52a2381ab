/*
 * Builds scripted server answers, pours them into string grids through TRCCommnGrid and checks
 * cells, labels and the grid's tag and hint. The layout number passed to FillFromAnswer selects
 * how records are written: as orders, deals, positions, funds, bank transfers, money flow or lock
 * positions. Tag and hint carry state between fills: whether to append, and the position of the
 * last record. Pushed returns then change single rows of a filled grid. Other tests cover the code
 * tables, price decimals and the export to a file.
 */
#include <memory>
#include <vector>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "ControlTag.h"
#include "GbkText.h"
#include "LanguageFolder.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TradeGridSupport.h"

namespace {

class TradeGridTest : public ::testing::Test {
protected:
    // The caller owns the grid; the host keeps a bare pointer under its object name, through which
    // the object can reach it. That pointer is good only while the test holds the returned grid.
    std::unique_ptr<StringGrid> MakeGrid(int layoutNo) {
        auto grid = MakeTradeGrid(layoutNo);
        host.grids[grid->objectName()] = grid.get();
        return grid;
    }

    QString Cell(const StringGrid& grid, const char* name, int row) {
        return grid.cell(grid.columnByName(QString::fromUtf8(name)), row);
    }

    QStringList Column(const StringGrid& grid, const char* name) {
        QStringList texts;
        for (int row = 1; row < grid.rowCount(); ++row) {
            texts << Cell(grid, name, row);
        }
        return texts;
    }

    FakeTradeGridHost host;
    TRCCommnGrid object{host};
};

// One order on c2405, with the status given as the text a grid shows, not as a code. The position
// comes last and has blanks on both sides, so that "pos13" in a hint proves the trimming.
std::vector<std::string> EntrustRow(const std::string& no, const std::string& status,
                                    const std::string& amount = "2") {
    return {no, status, "c2405", "1", "1", "3500", amount, "0", "0", " pos" + no + " "};
}

TEST_F(TradeGridTest, EntrustRefreshWritesRowsByTagAndKeepsTheLastPosition) {
    // The fifth field is the price step: 0.5 for sc2405 and 1 for c2405. Since "c2405" is part of
    // the text "sc2405", a plain text search would stop at the first entry and write 3500.0.
    host.contracts = {"F2,sc2405,x,10,0.5,1,500,8%,1,1", "F2,c2405,玉米,10,1,1,500,8%,1,0"};
    auto grid = MakeGrid(1504);
    auto reader = EntrustPageAnswer()
                      .Row(EntrustRow("11", "已报"))
                      .Row(EntrustRow("12", "部成"))
                      .Row(EntrustRow("13", "已成"))
                      .Reader();
    EXPECT_EQ(object.FillFromAnswer(grid.get(), *reader, 1504), QString());
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(Column(*grid, "EntrustNo"), (QStringList{"11", "12", "13"}));
    EXPECT_EQ(Cell(*grid, "EntrustBS", 1), QStringLiteral("买入"));
    EXPECT_EQ(Cell(*grid, "EntrustKP", 1), QStringLiteral("开仓"));
    // "c2405" takes the decimals of its own line, not of "sc2405" listed first.
    EXPECT_EQ(Cell(*grid, "EntrustPrice", 1), QStringLiteral("3500"));
    // The hint takes the position of the last record, here the third. The sorted list below shows
    // that this fill asked the host for one sort.
    EXPECT_EQ(ControlTag::hint(grid.get()), QStringLiteral("pos13"));
    EXPECT_FALSE(grid->activeRowShow());
    EXPECT_EQ(host.sorted, QStringList{"AdvGridEntrust"});

    // Fewer records than rows: the surplus goes.
    auto shorter = EntrustPageAnswer().Row(EntrustRow("21", "已报")).Reader();
    object.FillFromAnswer(grid.get(), *shorter, 1504);
    // A filled grid keeps at least one row under its header, so one record and no record both give
    // two rows. activeRowShow helps to tell them apart: false after the first answer with records,
    // true after the empty one.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell(*grid, "EntrustNo", 1), QStringLiteral("21"));

    // No records: header and one empty row; the position stays.
    auto empty = EntrustPageAnswer().Reader();
    object.FillFromAnswer(grid.get(), *empty, 1504);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell(*grid, "EntrustNo", 1), QString());
    EXPECT_EQ(ControlTag::hint(grid.get()), QStringLiteral("pos21"));
    EXPECT_TRUE(grid->activeRowShow());
}

TEST_F(TradeGridTest, NextPageAppendsAfterTheShownRowsAndResetsTheAppendFlag) {
    auto grid = MakeGrid(1504);
    auto first =
        EntrustPageAnswer().Row(EntrustRow("1", "已报")).Row(EntrustRow("2", "已报")).Reader();
    object.FillFromAnswer(grid.get(), *first, 1504);
    // Tag 10 asks the next fill to append instead of overwriting from row 1. The fill sets it back
    // to 0; otherwise the following refresh would be added below the old rows and show orders
    // twice.
    ControlTag::setTag(grid.get(), 10);
    auto next =
        EntrustPageAnswer().Row(EntrustRow("3", "已报")).Row(EntrustRow("4", "已报")).Reader();
    object.FillFromAnswer(grid.get(), *next, 1504);
    EXPECT_EQ(Column(*grid, "EntrustNo"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(ControlTag::tag(grid.get()), 0);
    EXPECT_EQ(ControlTag::hint(grid.get()), QStringLiteral("pos4"));
}

TEST_F(TradeGridTest, ANonNumberStopsTheFillAtItsRecordAndTheFlagStillResets) {
    auto grid = MakeGrid(1504);
    ControlTag::setTag(grid.get(), 10);
    auto reader = EntrustPageAnswer()
                      .Row(EntrustRow("1", "已报"))
                      .Row(EntrustRow("2", "已报", "two"))
                      .Row(EntrustRow("3", "已报"))
                      .Reader();
    object.FillFromAnswer(grid.get(), *reader, 1504);
    // The new grid has one empty row and appending starts below it, hence rows 2 and 3. The second
    // record was written up to its amount: the number stands, the amount is empty, and record 3 is
    // not reached. Tag and updating state are reset in spite of the early end, or the next fill
    // would append again and the grid would stay in its update.
    EXPECT_EQ(Cell(*grid, "EntrustNo", 2), QStringLiteral("1"));
    EXPECT_EQ(Cell(*grid, "EntrustNo", 3), QStringLiteral("2"));
    EXPECT_EQ(Cell(*grid, "EntrustAmount", 3), QString());
    EXPECT_FALSE(Column(*grid, "EntrustNo").contains(QStringLiteral("3")));
    EXPECT_EQ(ControlTag::tag(grid.get()), 0);
    EXPECT_FALSE(grid->isUpdating());
}

TEST_F(TradeGridTest, PushedStatusOnlyMovesForward) {
    auto grid = MakeGrid(1504);
    auto reader = EntrustPageAnswer()
                      .Row(EntrustRow("101", "已成"))
                      .Row(EntrustRow("102", "已报"))
                      .Row(EntrustRow("103", "已报"))
                      .Reader();
    object.FillFromAnswer(grid.get(), *reader, 1504);

    // True means the row was found, even when the status is refused: a filled order does not go
    // back to "2".
    EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 101, "2", "", ""));
    EXPECT_EQ(Cell(*grid, "Status", 1), QStringLiteral("已成"));
    EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 102, "1", "", ""));
    EXPECT_EQ(Cell(*grid, "Status", 2), QStringLiteral("已报"));
    EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 102, "7", "1", "X9"));
    EXPECT_EQ(Cell(*grid, "Status", 2), QStringLiteral("部成"));
    EXPECT_EQ(Cell(*grid, "RealAmount", 2), QStringLiteral("1"));
    EXPECT_FALSE(object.UpdateEntrustRow(grid.get(), 999, "8", "", ""));
    // 10 begins 101, 102 and 103 but is the number of none of them; the whole number must match.
    EXPECT_FALSE(object.UpdateEntrustRow(grid.get(), 10, "8", "", ""));

    // After a re-sort the row is found where it now stands.
    grid->sortRows(grid->columnByName("EntrustNo"), false);
    EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 103, "8", "", ""));
    EXPECT_EQ(Cell(*grid, "Status", 1), QStringLiteral("已成"));
    EXPECT_EQ(Cell(*grid, "EntrustNo", 1), QStringLiteral("103"));
}

// Returns of one order of 3 lots, in the orders the links may bring them: the filled
// lots never fall back, so a partly filled row never offers its whole amount again.
TEST_F(TradeGridTest, PushedFilledLotsNeverFallBack) {
    struct Push {
        const char* status;
        const char* filled;
    };
    struct Case {
        const char* name;
        std::vector<Push> pushes;
        const char* status;
        const char* filled;
    };
    // Status and filled lots are judged apart. In the third case "4" refuses the later "7", so the
    // text stays as it is, yet the lots rise from 1 to 2. In the second, "8" refuses "7" and 3
    // lots are kept against 2. An empty count is not read as zero and leaves the 1.
    const Case cases[] = {
        {"the placement's return after the fill", {{"7", "1"}, {"2", "0"}}, "部成", "1"},
        {"an earlier deal after the last", {{"8", "3"}, {"7", "2"}}, "已成", "3"},
        {"a fill while the cancel waits", {{"7", "1"}, {"4", "1"}, {"7", "2"}}, "部成待撤", "2"},
        {"a return without lots", {{"7", "1"}, {"7", ""}}, "部成", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = MakeGrid(1504);
        auto reader = EntrustPageAnswer().Row(EntrustRow("102", "已报", "3")).Reader();
        object.FillFromAnswer(grid.get(), *reader, 1504);
        ASSERT_EQ(Cell(*grid, "RealAmount", 1), QStringLiteral("0"));
        for (const Push& push : c.pushes) {
            EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 102, QString::fromLatin1(push.status),
                                                QString::fromLatin1(push.filled), QString()));
        }
        EXPECT_EQ(Cell(*grid, "Status", 1), QString::fromUtf8(c.status));
        EXPECT_EQ(Cell(*grid, "RealAmount", 1), QString::fromLatin1(c.filled));
    }
}

TEST_F(TradeGridTest, ConfirmationNumberOnlyReachesTheEntrustQueryGrid) {
    auto grid = MakeGrid(0);
    auto reader = EntrustPageAnswer().Row(EntrustRow("5", "已报")).Reader();
    object.FillFromAnswer(grid.get(), *reader, 0);
    EXPECT_TRUE(object.UpdateEntrustRow(grid.get(), 5, "2", "", "CF77"));
    EXPECT_EQ(Cell(*grid, "ConfirnSerial", 1), QStringLiteral("CF77"));
}

TEST(TRCCommnGridCodes, AcceptStatusChangeFollowsTheTable) {
    struct Case {
        const char* current;
        const char* accepted;
        const char* refused;
    };
    // Each character is one status code. The order is not numeric: "4" accepts a "3" but refuses a
    // "7", and "8" and "6" accept nothing listed but themselves. Codes found in neither text, such
    // as "3" after "0", are left unchecked.
    const Case cases[] = {
        {"8", "8", "0123456789CDGW"},
        {"6", "6", "0123457898CDGW"},
        {"5", "5", "01234678"},
        {"9", "9", "2"},
        {"D", "D", "2"},
        {"2", "23456789DGW", "01C"},
        {"1", "123456789CDGW", "0"},
        {"3", "0234567DGW", "1C"},
        {"4", "01345689CDGW", "27"},
        {"7", "3456789DGW", "012C"},
        {"C", "23456789CDGW", "01"},
        {"0", "0128C", ""},
        {"-", "0128C", ""},
    };
    for (const Case& c : cases) {
        for (const char* p = c.accepted; *p; ++p) {
            EXPECT_TRUE(TRCCommnGrid::AcceptStatusChange(c.current, QString(QChar(*p))))
                << c.current << " -> " << *p;
        }
        for (const char* p = c.refused; *p; ++p) {
            // The refused list of "8" also contains "8" itself, which the accepted list has
            // already settled.
            if (*p == *c.current) {
                continue;
            }
            EXPECT_FALSE(TRCCommnGrid::AcceptStatusChange(c.current, QString(QChar(*p))))
                << c.current << " -> " << *p;
        }
    }
}

TEST(TRCCommnGridCodes, NamesAndCodes) {
    // This function runs from shown text to code, the two below it from code to text. A text that
    // is no status, such as a subtotal caption, gives "-", for which the table above lists the
    // same accepted codes as for "0".
    EXPECT_EQ(TRCCommnGrid::EntrustStatusName("部成待撤"), "4");
    EXPECT_EQ(TRCCommnGrid::EntrustStatusName("待确认"), "W");
    EXPECT_EQ(TRCCommnGrid::EntrustStatusName("买持小计"), "-");
    EXPECT_EQ(TRCCommnGrid::EntrustPropName("7"), QStringLiteral("组合定单"));
    EXPECT_EQ(TRCCommnGrid::EntrustPropName("x"), QStringLiteral("限价单"));
    EXPECT_EQ(TRCCommnGrid::EntrustPropName("8"), QStringLiteral("限价单"));
    EXPECT_EQ(TRCCommnGrid::WeaveTypeName("9"), QStringLiteral("期权垂直买权套利"));
    EXPECT_EQ(TRCCommnGrid::WeaveTypeName("-1"), QStringLiteral("基本订单"));
}

TEST_F(TradeGridTest, PriceDecimalsComeFromTheStepOrTheWholeContractEntry) {
    host.contracts = {"F3,sc2405,原油,1000,0.1,1,500,8%,1,1", "F2,C2405,玉米,10,1,1,500,8%,1,0",
                      "F4,IF2405,沪深,300,0.2,1,500,8%,1,1"};
    struct Case {
        const char* code;
        double value;
        double step;
        const char* expected;
    };
    // A step above 0 sets the decimals by itself: 0.5 gives one, 0.125 gives three, 1 gives none.
    // With step 0 the contract list decides, by the whole code and without regard to case, so
    // "c2405" finds C2405, but "c24" finds nothing and gets three decimals.
    const Case cases[] = {
        {"c2405", 2345, 0, "2345"},
        {"sc2405", 512.3, 0, "512.3"},
        {"c24", 1.5, 0, "1.500"},
        {"if2405", 3600.2, 0, "3600.2"},
        {"zz", 3, 0.5, "3.0"},
        {"zz", 3, 1, "3"},
        {"zz", 3.125, 0.125, "3.125"},
        {"zz", 3, 0.125, "3.000"},
        {"unknown", 7, 0, "7.000"},
        // A combination, listed by its code or by its legs, prices as its first leg.
        {"SP c2405&sc2405", 2200, 0, "2200"},
        {"SPC sc2405&c2405", -2.5, 0, "-2.5"},
        {"c2405&sc2405", 12, 0, "12"},
        {"SP zz2405&c2405", 1.5, 0, "1.500"},
    };
    // For the combinations: c2405 as first leg has step 1, hence 2200, while sc2405 as first leg
    // has step 0.1, hence -2.5. zz2405 has no entry and the second leg is not tried, so the price
    // falls back to 1.500.
    for (const Case& c : cases) {
        EXPECT_EQ(object.FormatPriceByStep(c.code, c.value, c.step), QString(c.expected)) << c.code;
    }
}

TEST_F(TradeGridTest, ExportQuotesCellsWithCommaQuoteOrLineBreakAndSkipsHiddenColumns) {
    auto grid = std::make_unique<StringGrid>();
    grid->setObjectName("AdvGridQueryHold");
    // A width of 0 hides a column, and B has a width but no header text; neither of the two
    // appears in the export.
    for (const auto& [name, width, header] :
         {std::tuple{"A", 50, "合约"}, std::tuple{"Hidden", 0, "隐藏"}, std::tuple{"B", 50, ""},
          std::tuple{"C", 60, "保证金"}}) {
        GridColumn column;
        column.name = name;
        column.width = width;
        grid->addColumn(column, QString::fromUtf8(header));
    }
    grid->setRowCount(4);
    grid->setCell(0, 1, "c2405");
    grid->setCell(1, 1, "secret");
    grid->setCell(2, 1, "nohead");
    grid->setCell(3, 1, "1,234.00");
    grid->setCell(0, 2, "say \"hi\"");
    grid->setCell(3, 2, "two\nlines");
    // A comma follows the last field too, so the blank row becomes two commas for two exported
    // columns. A quote inside a quoted cell is doubled.
    EXPECT_EQ(TRCCommnGrid::ExportLines(*grid),
              (QStringList{"合约,保证金,", "c2405,\"1,234.00\",",
                           "\"say \"\"hi\"\"\",\"two\nlines\",", ",,"}));

    QTemporaryDir dir;
    ScopedService<FileDialogService, ScriptedFileDialogService> dialogs;
    const QString path = dir.filePath("out.csv");
    dialogs->queueAnswer(path);
    EXPECT_EQ(object.ExportToCsv(grid.get()), 1);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].proposed, QStringLiteral("持仓查询.csv"));
    EXPECT_EQ(dialogs->asked()[0].filter, QStringLiteral("*.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is GBK with CR LF after each line, while the line feed inside a cell stays as it
    // was.
    EXPECT_EQ(bytes, GbkText::fromQString("合约,保证金,\r\nc2405,\"1,234.00\",\r\n"
                                          "\"say \"\"hi\"\"\",\"two\nlines\",\r\n,,\r\n"));
    EXPECT_EQ(object.ExportToCsv(grid.get()), 0); // the script is used up: cancelled

    // With the dialog script still used up, just the object name changes and the result turns from
    // 0 to -1: the name decides whether a grid can be exported.
    grid->setObjectName("AdvGridEntrust");
    EXPECT_EQ(object.ExportToCsv(grid.get()), -1);
}

AnswerBuilder HoldAnswer() {
    return AnswerBuilder{"contract_code",  "entrust_bs",      "today_open_amount",
                         "enable_amount",  "real_amount",     "futu_average_price",
                         "hold_balance",   "hold_profit",     "hold_profit_float",
                         "futu_exch_type", "futures_account", "futu_position_str"};
}

std::vector<std::string> HoldRow(const char* code, const char* bs, const char* today,
                                 const char* enable, const char* bail) {
    return {code, bs, today, enable, enable, "3500", bail, "10", "20", "F2", "0099", "p"};
}

TEST_F(TradeGridTest, SubtotalRowsSumBySideAndAreNeverAddedTwice) {
    auto grid = MakeGrid(1503);
    object.ShowHoldSubtotals = true;
    const auto answer = HoldAnswer()
                            .Row(HoldRow("c2405", "1", "1", "3", "1000.5"))
                            .Row(HoldRow("m2409", "1", "2", "2", "2000"))
                            .Row(HoldRow("a2409", "2", "0", "5", "300"));
    for (int refresh = 0; refresh < 2; ++refresh) {
        auto reader = answer.Reader();
        object.FillFromAnswer(grid.get(), *reader, 1503);
        ASSERT_EQ(grid->rowCount(), 6) << refresh;
        // The subtotals stand on top, so the contracts start in row 3. Buy side: 1 + 2 = 3 opened
        // today, 3 + 2 = 5 in all, hence 5 - 3 = 2 from earlier days, and 1000.5 + 2000 = 3,000.50
        // bail. If the second refresh counted the old subtotal rows, the sums would grow, and so
        // would the row count beyond header, two subtotals and three contracts.
        EXPECT_EQ(Cell(*grid, "ContractCode", 1), QStringLiteral("买持小计"));
        EXPECT_EQ(Cell(*grid, "ContractCode", 2), QStringLiteral("卖持小计"));
        EXPECT_EQ(Cell(*grid, "TodayOpen", 1), QStringLiteral("3"));
        EXPECT_EQ(Cell(*grid, "HisOpen", 1), QStringLiteral("2"));
        EXPECT_EQ(Cell(*grid, "TotalEnable", 1), QStringLiteral("5"));
        EXPECT_EQ(Cell(*grid, "TotalEnable", 2), QStringLiteral("5"));
        EXPECT_EQ(Cell(*grid, "BailFee", 1), QStringLiteral("3,000.50"));
        EXPECT_EQ(Cell(*grid, "BailFee", 2), QStringLiteral("300.00"));
        // No profit points in the answer: the cells are emptied.
        EXPECT_EQ(Cell(*grid, "ProfitPoint", 3), QString());
    }
    object.RemoveHoldSubtotals(grid.get());
    EXPECT_EQ(Column(*grid, "ContractCode"), (QStringList{"c2405", "m2409", "a2409"}));
}

TEST_F(TradeGridTest, BankTransfersPageByFiveHundredInReversedOrder) {
    auto grid = MakeGrid(1012);
    auto page = [](int first, int count) {
        AnswerBuilder answer{"entrust_time",  "entrust_no",  "trans_name", "entrust_name",
                             "occur_balance", "cancel_info", "bank_name",  "position_str"};
        for (int i = 0; i < count; ++i) {
            const std::string no = std::to_string(first + i);
            answer.Row({"0930", no, "银行转期货", "成功", "100", "", "银行", " p" + no});
        }
        return answer;
    };
    auto full = page(1, 500).Reader();
    object.FillFromAnswer(grid.get(), *full, 1012);
    // A full page of 500 may have a successor, so the fill asks the host for it; the later page of
    // 2 does not, and the count stays at 1.
    EXPECT_EQ(host.bankPagesAsked, 1);
    ASSERT_EQ(grid->rowCount(), 501);
    EXPECT_EQ(Cell(*grid, "SerialNo", 1), QStringLiteral("500"));
    EXPECT_EQ(Cell(*grid, "SerialNo", 500), QStringLiteral("1"));
    EXPECT_EQ(ControlTag::hint(grid.get()), QStringLiteral("p500"));

    auto rest = page(501, 2).Reader();
    object.FillFromAnswer(grid.get(), *rest, 1012);
    EXPECT_EQ(host.bankPagesAsked, 1);
    ASSERT_EQ(grid->rowCount(), 503);
    // The second page goes above the first, although the test sets no append flag: 502, 501, then
    // 500. After this short page the hint is emptied, so no position is left to continue from.
    EXPECT_EQ(Cell(*grid, "SerialNo", 1), QStringLiteral("502"));
    EXPECT_EQ(Cell(*grid, "SerialNo", 2), QStringLiteral("501"));
    EXPECT_EQ(Cell(*grid, "SerialNo", 3), QStringLiteral("500"));
    EXPECT_EQ(ControlTag::hint(grid.get()), QString());
}

TEST_F(TradeGridTest, FundGridRiskRatios) {
    struct Case {
        bool inverted;
        const char* rights;
        const char* bail;
        const char* expected;
    };
    // Normally the ratio is bail / rights, 250 / 1000 = 25%; inverted it is rights / bail, 1000 /
    // 250 = 400%. Zero bail gives 0.00% normally and 99999999.99% inverted, even with no rights.
    // Rights below zero do the reverse: 99999999.99% normally and 0.00% inverted, never a negative
    // ratio.
    const Case cases[] = {
        {true, "0", "0", "99999999.99%"},     {true, "0", "100", "0.00%"},
        {false, "-1", "100", "99999999.99%"}, {false, "1000", "0", "0.00%"},
        {false, "1000", "250", "25.00%"},     {true, "1000", "250", "400.00%"},
        {true, "-5", "250", "0.00%"},         {true, "1000", "0", "99999999.99%"},
    };
    auto grid = std::make_unique<StringGrid>();
    for (int i = 0; i < 4; ++i) {
        grid->addColumn(GridColumn{});
    }
    grid->setRowCount(7);
    object.InitFundGrid(grid.get(), {false, false, true, true, false});
    EXPECT_EQ(grid->cell(0, 6), QStringLiteral("交易所风险率"));
    EXPECT_EQ(grid->cell(2, 5), QStringLiteral("手续费"));
    for (const Case& c : cases) {
        host.inverted = c.inverted;
        auto reader =
            AnswerBuilder{"rights_balance",      "bail_balance",      "exch_bail_balance",
                          "pre_rights_balance",  "enable_balance",    "fetch_balance",
                          "futu_impawn_balance", "real_drop",         "real_drop_float",
                          "hold_profit",         "hold_profit_float", "real_hold_balanceA",
                          "frozen_fare"}
                .Row({c.rights, c.bail, c.bail, "1234567.8", "1", "2", "3", "10", "20", "-5", "7",
                      "100", "3.5"})
                .Reader();
        object.FillFromAnswer(grid.get(), *reader, 1508);
        EXPECT_EQ(grid->cell(1, 0), QString(c.expected)) << c.rights << "/" << c.bail;
        EXPECT_EQ(grid->cell(1, 6), QString(c.expected));
        // The flag changes after InitFundGrid has run, so the fill itself has to renew this label.
        EXPECT_EQ(grid->cell(0, 0),
                  c.inverted ? QStringLiteral("客户风险率(倒置)") : QStringLiteral("客户风险率"));
    }
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("1,234,567.80"));
    // real_drop plus hold_profit is 10 - 5 = 5, and the two float fields give 20 + 7 = 27.
    EXPECT_EQ(grid->cell(3, 2), QStringLiteral("5.00/27.00"));
    EXPECT_EQ(grid->cell(3, 5), QStringLiteral("3.50"));
}

TEST_F(TradeGridTest, ColumnConversionsOfDealsAndHistory) {
    auto deals = MakeGrid(1506);
    auto history = MakeGrid(1507);
    AnswerBuilder answer{"futu_business_no",  "entrust_no",        "contract_code",
                         "entrust_bs",        "futures_direction", "futu_business_price",
                         "open_drop_price",   "business_amount",   "business_time",
                         "frozen_fare",       "futu_exch_type",    "futures_account",
                         "futu_position_str", "position_str"};
    answer.Row({" 77 ", "5", "c2405", "2", "2", "2345", "2345", "3", "93015", "1234.5", "F2",
                "0099", "fp", "p"});
    answer.Row({" 78 ", "6", "c2405", "1", "1", "2345", "2345", "4", "101500", "0", "F3", "0099",
                "fp2", "p2"});
    // The fill writes its totals into these labels, so they must exist before it: 3 + 4 = 7 lots
    // in 2 deals, of which the F2 deal makes 3 lots in 1.
    host.AddLabel("lblTotalBusin");
    host.AddLabel("lblDLBusin");
    auto reader = answer.Reader();
    object.FillFromAnswer(deals.get(), *reader, 1506);
    EXPECT_EQ(Cell(*deals, "RealNo", 1), QStringLiteral("77"));
    EXPECT_EQ(Cell(*deals, "RealAmount", 1), QStringLiteral("3"));
    // 93015 comes without its leading zero and is filled up to six digits; 101500 already has six.
    EXPECT_EQ(Cell(*deals, "RealTime", 1), QStringLiteral("093015"));
    EXPECT_EQ(Cell(*deals, "RealTime", 2), QStringLiteral("101500"));
    EXPECT_EQ(Cell(*deals, "FareFee", 1), QStringLiteral("1,234.50"));
    EXPECT_EQ(Cell(*deals, "EntrustBS", 1), QStringLiteral(" 卖出"));
    EXPECT_EQ(host.TradeLabel("lblTotalBusin")->text(), QStringLiteral("累计：7手(2笔)"));
    EXPECT_EQ(host.TradeLabel("lblDLBusin")->text(), QStringLiteral("大连：3(1)"));

    auto again = answer.Reader();
    object.FillFromAnswer(history.get(), *again, 1507);
    // The same records in the history layout: lots are right-aligned to ten characters, and the
    // deal number keeps the blanks that the deals layout strips.
    EXPECT_EQ(Cell(*history, "RealAmount", 1), QStringLiteral("         3"));
    EXPECT_EQ(Cell(*history, "RealNo", 1), QStringLiteral(" 77 "));
}

TEST_F(TradeGridTest, AveragePriceOfTheEntrustQuery) {
    host.contracts = {"F2,c2405,玉米,10,1,1,500,8%,1,0"};
    auto grid = MakeGrid(0);
    AnswerBuilder answer{"entrust_no",         "contract_code",   "business_balance",
                         "business_amount",    "amount_per_hand", "entrust_amount",
                         "futu_entrust_price", "hold_balance"};
    answer.Row({"1", "c2405", "7300", "2", "10", "2", "365", "0"});
    answer.Row({"2", "c2405", "0", "0", "10", "2", "365", "0"});
    answer.Row({"3", "c2405", "7300", "2", "0", "2", "365", "0"});
    host.AddLabel("lblcount");
    host.AddLabel("lblEntrustHand");
    auto reader = answer.Reader();
    object.FillFromAnswer(grid.get(), *reader, 0);
    // 7300 / (2 lots * 10 per lot) = 365. The second record has no filled lots and the third 0 per
    // lot; either would mean a division by zero, so the price is 0.
    EXPECT_EQ(Column(*grid, "AvgPrice"), (QStringList{"365", "0", "0"}));
    EXPECT_EQ(host.TradeLabel("lblcount")->text(), QStringLiteral("累计[3]"));
    EXPECT_EQ(host.TradeLabel("lblEntrustHand")->text(), QStringLiteral("委手：6"));
}

TEST_F(TradeGridTest, MoneyFlowShowsTheBalanceBeforeAsTheDifference) {
    auto grid = MakeGrid(404);
    auto reader = AnswerBuilder{"serial_no",     "business_flag", "business_name", "post_balance",
                                "occur_balance", "remark",        "position_str"}
                      .Row({"1", "4001", " 入金 ", "1500", "500", " 银行转账 ", " a"})
                      .Row({"2", "4002", "出金", "1000", "-500", "", " b"})
                      .Reader();
    object.FillFromAnswer(grid.get(), *reader, 404);
    ASSERT_EQ(grid->rowCount(), 3);
    // The answer carries the balance after each entry but not the one before: 1500 - 500 = 1000
    // and 1000 - (-500) = 1500.
    EXPECT_EQ(Column(*grid, "PreBalance"), (QStringList{"1,000.00", "1,500.00"}));
    EXPECT_EQ(Cell(*grid, "EventName", 1), QStringLiteral("入金"));
    EXPECT_EQ(Cell(*grid, "Summary", 1), QStringLiteral("银行转账"));
    EXPECT_EQ(ControlTag::hint(grid.get()), QStringLiteral("b"));
}

// What a user reads in the money-flow page: English shows the business and a remark that
// reads as clauses; Chinese shows both as the server sent them.
class MoneyFlowLanguages : public LanguageFolder, public ::testing::WithParamInterface<int> {
protected:
    // Runs after the members are built, so object exists before the language is prepared; the grid
    // is made later, in the test body.
    void SetUp() override { prepare(GetParam(), true); }

    FakeTradeGridHost host;
    TRCCommnGrid object{host};
};

TEST_P(MoneyFlowLanguages, BusinessAndRemarkReadInTheInterfaceLanguage) {
    const bool english = GetParam() == 1033;
    auto grid = MakeTradeGrid(404);
    grid->resize(900, 200);
    grid->show();
    auto reader =
        AnswerBuilder{"serial_no",     "business_flag", "business_name", "post_balance",
                      "occur_balance", "remark",        "position_str"}
            .Row({"1", "4001", "银行转期货", "100000", "100000", "银行转账", "a"})
            .Row({"2", "4003", "手续费", "99993", "-7", "合约m2501 买入开仓 价格3050", "b"})
            .Reader();
    object.FillFromAnswer(grid.get(), *reader, 404);
    ASSERT_EQ(grid->rowCount(), 3);
    const auto column = [&](const char* name) {
        QStringList texts;
        for (int row = 1; row < grid->rowCount(); ++row)
            texts << grid->cell(grid->columnByName(QString::fromLatin1(name)), row);
        return texts;
    };
    const QStringList names =
        english ? QStringList{"Bank to futures", "Fee"} : QStringList{"银行转期货", "手续费"};
    // The remark is split at its blanks, a label and its value are parted by a colon, and the
    // clauses are joined with commas.
    const QStringList remarks =
        english ? QStringList{"Transfer", "Contract: m2501, Buy Open, Price: 3050"}
                : QStringList{"银行转账", "合约m2501 买入开仓 价格3050"};
    EXPECT_EQ(column("EventName"), names);
    EXPECT_EQ(column("Summary"), remarks);
}

// 2052 and 1033 are the Windows language numbers of simplified Chinese and US English.
INSTANTIATE_TEST_SUITE_P(Languages, MoneyFlowLanguages, ::testing::Values(2052, 1033));

TEST_F(TradeGridTest, LockPositionAnswerMergesSidesIntoOneRowPerHedgeKind) {
    auto grid = std::make_unique<StringGrid>();
    for (const auto& [name, tag] :
         {std::pair{"EntrustCode", 0}, std::pair{"BHoldAmount", 1}, std::pair{"SHoldAmount", 2},
          std::pair{"Hedge", 3}, std::pair{"TodayBuyOpen", 4}, std::pair{"TodaySellOpen", 5}}) {
        GridColumn column;
        column.name = name;
        column.tag = tag;
        grid->addColumn(column, name);
    }
    grid->setRowCount(2);
    auto reader = AnswerBuilder{"contract_code", "entrust_bs", "enable_amount", "today_open_amount",
                                "hedge_type"}
                      .Row({"c2405", "1", "3", "1", "0"})
                      .Row({"c2405", "2", "4", "2", "0"})
                      .Row({"c2405", "1", "5", "0", "1"})
                      .Row({"c2405", "2", "6", "0", "1"})
                      .Reader();
    // Four records become two rows, keyed by contract and hedge_type: the first two give buy 3 and
    // sell 4 for hedge_type 0, the last two give 5 and 6 for hedge_type 1. Lots are padded to ten
    // characters. The fill also sets widths: the hedge column is shown, and TodayBuyOpen is hidden
    // with width 0.
    object.FillFromAnswer(grid.get(), *reader, 150300);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("         3"));
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("         4"));
    EXPECT_EQ(grid->cell(3, 1), QStringLiteral("投机"));
    EXPECT_EQ(grid->cell(1, 2), QStringLiteral("         5"));
    EXPECT_EQ(grid->cell(2, 2), QStringLiteral("         6"));
    EXPECT_EQ(grid->cell(3, 2), QStringLiteral("套保"));
    EXPECT_EQ(grid->columnWidthOf(3), 70);
    EXPECT_EQ(grid->columnWidthOf(4), 0);
}

TEST_F(TradeGridTest, CancelableOrdersAndTheLargestNumber) {
    auto grid = MakeGrid(1504);
    auto reader = EntrustPageAnswer()
                      .Row(EntrustRow("9", "已报"))
                      .Row(EntrustRow("120", "已成"))
                      .Row(EntrustRow("35", "部成"))
                      .Row(EntrustRow("4", "撤废"))
                      .Reader();
    object.FillFromAnswer(grid.get(), *reader, 1504);
    QStringList numbers;
    // No grid is passed, so the object has to reach the entrust grid through the host, where
    // MakeGrid entered it. The largest number is found by value; as text, "9" would beat "35". The
    // list keeps the row order and leaves out the filled order 120.
    EXPECT_EQ(object.CollectCancelable(nullptr, numbers), QStringLiteral("35"));
    EXPECT_EQ(numbers, (QStringList{"9", "35", "4"}));
}

} // namespace
