/*
 * Checks TRCCommnGrid, which turns query answers into StringGrid rows, derived cells, summary
 * labels, colours, style files and CSV exports. A test builds a named grid, feeds it a synthetic
 * answer made of field names and string rows, and then reads the cells back by column name. State
 * carries over between fills: a grid's Hint holds the paging position and its tag may request an
 * append, so a test that wants a fresh list clears the Hint first. The contract list and the
 * settings belong to the fixture and are reached through pointers, so a test may change them
 * before the call that reads them. The style and export tests work in a temporary folder and
 * compare bytes with stored samples.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AgentCommnGrid.h"
#include "AgentGridLayouts.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AnswerBuilder.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "GridCellStyle.h"
#include "IniFile.h"
#include "ScriptedFileDialogService.h"
#include "StringGrid.h"
#include "TDLLInitParam.h"

namespace {

// The reader is handed out after the local builder is gone, so it has to stand on its own. Callers
// dereference the result inside the fill call, which keeps the answer alive until that statement
// ends and no longer.
std::unique_ptr<TBizUnpacker> Answer(const std::vector<std::string>& fields,
                                     const std::vector<std::vector<std::string>>& rows) {
    AnswerBuilder answer(fields);
    for (const auto& row : rows)
        answer.Row(row);
    return answer.Reader();
}

// Opened without text translation, so CR LF pairs reach the byte comparisons unchanged. A file
// that can't be opened reads as an empty array.
QByteArray AgentCommnRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Member order matters here: object is built from records and model, so both must be declared
// before it. The grids come last and are therefore destroyed first.
class AgentCommnGridTest : public ::testing::Test {
protected:
    AgentCommnGridTest() {
        // The zeroing has to come before the contract list is set, or it would wipe that pointer.
        // It also gives the tests a known start: RiskRatioInverted and the CommFiledFlags entries
        // are 0 until a test sets them.
        std::memset(&settings, 0, sizeof settings);
        settings.ContractList = &contracts;
        records.Attach(nullptr, &settings);
    }

    // Grids are held through unique_ptr so that a returned reference stays valid when a later call
    // makes the vector grow; several tests hold two or three at once. A name without a layout is
    // reported as a failure, yet the grid is still returned.
    StringGrid& Grid(const char* name) {
        grids.push_back(std::make_unique<StringGrid>());
        EXPECT_TRUE(AgentGridLayouts::Build(*grids.back(), QString::fromLatin1(name)));
        return *grids.back();
    }

    // Starts at row 1 because row 0 holds the titles. Looking the column up by name keeps the
    // expectations independent of column order.
    QStringList Column(const StringGrid& grid, const char* name) const {
        QStringList cells;
        const int column = grid.columnByName(QString::fromLatin1(name));
        for (int row = 1; row < grid.rowCount(); ++row)
            cells << grid.cell(column, row);
        return cells;
    }

    // Comma-separated contract records. The tests rely on the first field as exchange code, the
    // second as contract code and the last as number of price decimals: 0 for cu2601, 1 for
    // IF2601.
    QStringList contracts{QStringLiteral("F3,cu2601,铜,5,10,1,0,8%,5,0"),
                          QStringLiteral("F4,IF2601,沪深300,300,0.2,1,0,12%,60,1")};
    // Holds the address of contracts, not a copy, so a test that assigns a new list to contracts
    // changes what the settings point to without attaching again.
    TDLLInitParam settings;
    AgentHostRecords records;
    AgentModel model;
    TRCCommnGrid object{records, model};
    std::vector<std::unique_ptr<StringGrid>> grids;
};

// The order must match the values in EntrustRow and in the hand-written row of the average price
// test, since values are paired with names by position. Index 6 is entrust_amount and index 9 is
// business_balance; both are used by number below.
const std::vector<std::string> kEntrustFields = {
    "position_str",      "entrust_no",         "contract_code",  "entrust_bs",
    "futures_direction", "futu_entrust_price", "entrust_amount", "business_amount",
    "amount_per_hand",   "business_balance",   "status_name",    "hedge_type",
    "fund_account",      "entrust_time"};

// The defaults describe 3 lots ordered and 3 filled, 10 units a hand and 105 of money. A test
// varies just the values that its derived cells or totals depend on.
std::vector<std::string> EntrustRow(const std::string& position, const std::string& entrustNo,
                                    const std::string& lots = "3", const std::string& filled = "3",
                                    const std::string& hedge = "0") {
    return {position, entrustNo, "cu2601", "1",    "1",   "71230", lots,
            filled,   "10",      "105",    "已成", hedge, "80001", "093000"};
}

TEST_F(AgentCommnGridTest, FirstPageKeepsOneRowPerRecordOrOneEmptyRow) {
    StringGrid& grid = Grid("AdvGridQryEntrust");
    // Leaves the grid as an earlier, longer list would: 30 data rows, text in the last one and a
    // tag set. The fill must shrink it to three data rows and reset the tag.
    grid.setRowCount(31);
    grid.setCell(1, 30, QStringLiteral("old"));
    ControlTag::setTag(&grid, 7);

    object.FillEntrusts(
        grid, *Answer(kEntrustFields,
                      {EntrustRow("01", "11"), EntrustRow("02", "12"), EntrustRow("03", "13")}));
    EXPECT_EQ(Column(grid, "EntrustNo"), (QStringList{"11", "12", "13"}));
    // The Hint takes the position of the last row, "03", which is the largest here. It marks where
    // the page ended, not the smallest position seen.
    EXPECT_EQ(ControlTag::hint(&grid), QStringLiteral("03"));
    EXPECT_EQ(ControlTag::tag(&grid), 0);
    EXPECT_TRUE(grid.activeRowShow());

    // With "03" still standing, the empty answer would count as an empty further page and leave
    // the three rows alone. Clearing the Hint makes it an empty first page, which resets the grid
    // to the title row and one blank row.
    ControlTag::setHint(&grid, QString());
    object.FillEntrusts(grid, *Answer(kEntrustFields, {}));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(Column(grid, "EntrustNo"), QStringList{QString()});
    EXPECT_FALSE(grid.activeRowShow()) << "an empty list shows no cursor bar";
}

TEST_F(AgentCommnGridTest, FurtherPagesAppendAndALaterPositionStartsAgain) {
    StringGrid& grid = Grid("AdvGridQryEntrust");
    object.FillEntrusts(grid,
                        *Answer(kEntrustFields, {EntrustRow("9", "11"), EntrustRow("8", "12")}));
    ASSERT_EQ(ControlTag::hint(&grid), QStringLiteral("8"));

    // A standing Hint means a list is already on show, so an answer without records leaves both
    // the rows and the position as they are.
    object.FillEntrusts(grid, *Answer(kEntrustFields, {}));
    EXPECT_EQ(Column(grid, "EntrustNo"), (QStringList{"11", "12"})) << "an empty further page";

    // Positions run downwards from page to page: 7 and 6 lie below the Hint of 8, so the rows are
    // appended and the Hint moves on to 6.
    object.FillEntrusts(grid,
                        *Answer(kEntrustFields, {EntrustRow("7", "13"), EntrustRow("6", "14")}));
    EXPECT_EQ(Column(grid, "EntrustNo"), (QStringList{"11", "12", "13", "14"}));
    EXPECT_EQ(ControlTag::hint(&grid), QStringLiteral("6"));

    // Position 6 isn't below the Hint of 6, so this can't be a continuation. The four old rows are
    // replaced, not extended.
    object.FillEntrusts(grid, *Answer(kEntrustFields, {EntrustRow("6", "15")}));
    EXPECT_EQ(Column(grid, "EntrustNo"), QStringList{"15"}) << "equal position: a new list";
}

TEST_F(AgentCommnGridTest, PositionsPageByTheirOwnPositionField) {
    StringGrid& grid = Grid("AdvGridQueryHold");
    const std::vector<std::string> fields = {"futu_position_str",  "contract_code", "entrust_bs",
                                             "today_open_amount",  "enable_amount", "real_amount",
                                             "futu_average_price", "hold_profit"};
    object.FillPositions(grid,
                         *Answer(fields, {{"P1", "cu2601", "1", "2", "5", "6", "70000", "-12"}}));
    EXPECT_EQ(ControlTag::hint(&grid), QStringLiteral("P1"));
    // HisOpen is derived: enable_amount 5 less today_open_amount 2 gives 3. Using real_amount 6
    // instead would give 4.
    EXPECT_EQ(Column(grid, "HisOpen"), QStringList{"3"});
    EXPECT_EQ(Column(grid, "AvgPrice"), QStringList{"70000"});
    EXPECT_EQ(Column(grid, "HoldProfit"), QStringList{"-12.00"});

    // Without "position_str" the answer counts as a further page while a Hint stands.
    object.FillPositions(grid,
                         *Answer(fields, {{"P2", "IF2601", "2", "0", "1", "1", "3500.4", "8"}}));
    // The average price follows the decimals of its own contract, so both rows keep their form:
    // 70000 with none for cu2601, 3500.4 with one for IF2601.
    EXPECT_EQ(Column(grid, "ContractCode"), (QStringList{"cu2601", "IF2601"}));
    EXPECT_EQ(Column(grid, "AvgPrice"), (QStringList{"70000", "3500.4"}));
}

TEST_F(AgentCommnGridTest, DerivedEntrustCells) {
    StringGrid& grid = Grid("AdvGridQryEntrust");
    grid.setRowCount(4);
    // Row 3 will receive hedge code "7", which has no text of its own. Text put there beforehand
    // shows that an unknown code leaves the cell untouched. The row count of 4 already fits three
    // records.
    grid.setCell(grid.columnByName(QStringLiteral("Hedge")), 3, QStringLiteral("kept"));
    object.FillEntrusts(grid, *Answer(kEntrustFields, {EntrustRow("1", "11", "3", "3"),
                                                       EntrustRow("2", "12", "2", "0"),
                                                       EntrustRow("3", "13", "4", "3", "7")}));
    // 105 over 3 lots of 10 a hand; no fill gives 0; cu2601 has 0 decimals listed.
    EXPECT_EQ(Column(grid, "AvgPrice"), (QStringList{"4", "0", "4"}));
    EXPECT_EQ(Column(grid, "Hedge"), (QStringList{"投机", "投机", "kept"}));
    EXPECT_EQ(Column(grid, "EntrustBS"), (QStringList{"买入", "买入", "买入"}));

    QLabel count, entrusted, filled;
    object.SetLabels(
        {.lblcount = &count, .lblEntrustHand = &entrusted, .lblBusinessHand = &filled});
    // Forces a new list, so that the totals cover these two rows alone: 3 + 2 lots ordered and 3 +
    // 0 filled.
    ControlTag::setHint(&grid, QString());
    object.FillEntrusts(grid, *Answer(kEntrustFields, {EntrustRow("1", "11", "3", "3"),
                                                       EntrustRow("2", "12", "2", "0")}));
    EXPECT_EQ(count.text(), QStringLiteral("累计[2]"));
    EXPECT_EQ(entrusted.text(), QStringLiteral("委手：5"));
    EXPECT_EQ(filled.text(), QStringLiteral("成手：3"));
}

TEST_F(AgentCommnGridTest, AverageFillPriceKeepsFourDecimals) {
    // Five listed decimals, one more than the average is rounded to, so the rounding shows up as a
    // final 0 in the text.
    contracts = {QStringLiteral("F4,IF2601,沪深300,300,0.2,1,0,12%,60,5")};
    StringGrid& grid = Grid("AdvGridQryEntrust");
    const auto row = [](const std::string& lots, const std::string& perHand,
                        const std::string& money) {
        return std::vector<std::string>{"1",  "1",     "IF2601", "1", "1", "1",     lots,
                                        lots, perHand, money,    "",  "0", "80001", "093000"};
    };
    struct Case {
        std::vector<std::string> row;
        const char* shown;
    } cases[] = {
        {row("3", "10", "105"), "3.50000"},
        {row("3", "0", "105"), "0.00000"},
        {row("0", "10", "105"), "0.00000"},
        {row("3", "1", "10"), "3.33330"}, // cut to four decimals
        {row("3", "1", "2"), "0.66670"},
        {row("2.6", "1", "6"), "2.00000"}, // lots are read rounded: 3
    };
    for (const Case& c : cases) {
        ControlTag::setHint(&grid, QString());
        object.FillEntrusts(grid, *Answer(kEntrustFields, {c.row}));
        EXPECT_EQ(Column(grid, "AvgPrice"), QStringList{QString::fromLatin1(c.shown)}) << c.row[9];
    }
}

TEST_F(AgentCommnGridTest, PriceDecimalsFromTheStepOrTheContractList) {
    // The last field covers the values the lookup must cope with: a normal count, text that isn't
    // a number, a count that is too large and a negative one.
    contracts = {QStringLiteral("F4,IF2601,a,300,0.2,1,0,12%,60,1"),
                 QStringLiteral("F1,SR601,a,10,1,1,0,5%,1,x"),
                 QStringLiteral("F2,m2601,a,10,1,1,0,5%,1,12"),
                 QStringLiteral("F3,al2601,a,10,1,1,0,5%,1,-2")};
    struct Case {
        const char* code;
        double step;
        const char* shown;
    } cases[] = {
        {"IF2601", 0.2, "1.2"},     {"IF2601", 0.05, "1.23"}, {"IF2601", 1, "1"},
        {"if2601", 0, "1.2"},       {"zn2601", 0, "1.234"},   {"SR601", 0, "1.234"},
        {"m2601", 0, "1.23400000"}, {"al2601", 0, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.FormatPriceByStep(c.code, c.step, 1.234), c.shown)
            << c.code << " " << c.step;
}

TEST_F(AgentCommnGridTest, DealsAndTheirTotals) {
    StringGrid& grid = Grid("AdvGridQueryBusin");
    QLabel total, zz, dl, sh, zj;
    object.SetLabels({.lblTotalBusin = &total,
                      .lblZZBusin = &zz,
                      .lblDLBusin = &dl,
                      .lblSHBusin = &sh,
                      .lblZJBusin = &zj});
    const std::vector<std::string> fields = {"futu_position_str", "futu_business_no",
                                             "entrust_no",        "business_amount",
                                             "business_time",     "futu_exch_type"};
    // Times arrive as numbers without leading zeros and are padded to six digits, so 93005 shows
    // as 093005 and 5 as 000005. The row with F9 belongs to none of the four exchange labels.
    object.FillDeals(grid, *Answer(fields, {{"1", "D1", " 11", "2", "93005", "F3"},
                                            {"2", "D2", "12", "3", "101010", "F3"},
                                            {"3", "D3", "13", "1", "5", "F9"},
                                            {"4", "D4", "14", "4", "5", "F1"}}));
    EXPECT_EQ(Column(grid, "RealTime"), (QStringList{"093005", "101010", "000005", "000005"}));
    EXPECT_EQ(Column(grid, "EntrustNo")[0], QStringLiteral(" 11")) << "as received";
    // The total is 2 + 3 + 1 + 4 = 10 lots in 4 deals, while the exchange labels add up to 9 in 3,
    // because the F9 deal is counted in the total alone.
    EXPECT_EQ(total.text(), QStringLiteral("累计：10手(4笔)"));
    EXPECT_EQ(zz.text(), QStringLiteral("郑州：4(1)"));
    EXPECT_EQ(dl.text(), QStringLiteral("大连：0(0)"));
    EXPECT_EQ(sh.text(), QStringLiteral("上海：5(2)"));
    EXPECT_EQ(zj.text(), QStringLiteral("中金：0(0)"));

    // The totals stop at the first row without an exchange.
    grid.setCell(grid.columnByName(QStringLiteral("ExchType")), 2, QString());
    object.UpdateDealTotals(grid);
    EXPECT_EQ(total.text(), QStringLiteral("累计：2手(1笔)"));
}

TEST_F(AgentCommnGridTest, AgentEntrustsAndTheirDetails) {
    StringGrid& entrusts = Grid("AdvGridEntrust");
    StringGrid& details = Grid("AdvGridEntrustDetail");
    // FillEntrustDetails needs this grid to learn which batch is selected, so it has to be set
    // before details are filled.
    object.SetAgentEntrustGrid(&entrusts);
    const std::vector<std::string> fields = {"position_str",   "batch_no",       "group_no",
                                             "futu_base_type", "entrust_amount", "cancel_amount",
                                             "business_amount"};
    object.FillAgentEntrusts(entrusts, *Answer(fields, {{"1", "501", "0", "1", "5", "2", "1"},
                                                        {"2", "502", "7", "2", "4", "0", "4"},
                                                        {"3", "503", "7", "9", "4", "0", "0"}}));
    // The shown amount is what is left after cancelling: 5 - 2 = 3 for the first batch.
    // HideFinishedEntrusts later works on these reduced cells.
    EXPECT_EQ(Column(entrusts, "EntrustAmount"), (QStringList{"3", "4", "4"}));
    // Group number 0 means no group and shows as a dash. In the next check, base type 9 is outside
    // the known codes and falls back to the text for unknown.
    EXPECT_EQ(Column(entrusts, "GrioupName")[0], QStringLiteral("-"));
    EXPECT_EQ(Column(entrusts, "EntrustType"), (QStringList{"单客户下单", "按总数下单", "未知"}));

    QLabel count;
    object.SetLabels({.lblDetailcount = &count});
    const std::vector<std::string> detailFields = {"position_str", "batch_no", "entrust_no",
                                                   "fund_account"};
    // The column comes first, so this selects row 2, batch 502. A detail answer counts only if its
    // batch_no matches that row, which keeps a late answer for an earlier selection out of the
    // grid.
    entrusts.setCurrentCell(0, 2);
    object.FillEntrustDetails(details, *Answer(detailFields, {{"1", "501", "9", "80001"}}));
    EXPECT_EQ(Column(details, "EntrustNo"), QStringList{QString()}) << "another batch's answer";
    object.FillEntrustDetails(
        details, *Answer(detailFields, {{"1", "502", "9", "80001"}, {"2", "502", "10", "80002"}}));
    EXPECT_EQ(Column(details, "EntrustNo"), (QStringList{"9", "10"}));
    EXPECT_EQ(count.text(), QStringLiteral("2"));

    // The first flag drops batches that were cancelled to the end, the second those filled to the
    // end. Batch 501 has 2 cancelled but 3 left, so it stays; batch 502 is filled, which this flag
    // doesn't look at.
    object.HideFinishedEntrusts(entrusts, true, false);
    EXPECT_EQ(Column(entrusts, "BatchNo"), (QStringList{"501", "502", "503"}))
        << "none cancelled to the end";
    // Brings row 3 into the state of a full cancel: 4 cancelled and nothing left. Both cells are
    // set because the amount cell holds the remainder.
    entrusts.setCell(entrusts.columnByName(QStringLiteral("CancelAmount")), 3, QStringLiteral("4"));
    entrusts.setCell(entrusts.columnByName(QStringLiteral("EntrustAmount")), 3,
                     QStringLiteral("0"));
    object.HideFinishedEntrusts(entrusts, true, false);
    EXPECT_EQ(Column(entrusts, "BatchNo"), (QStringList{"501", "502"}));
    // Batch 502 has 4 of 4 lots filled and goes. Batch 501 has 1 of 3 filled and stays.
    object.HideFinishedEntrusts(entrusts, false, true);
    EXPECT_EQ(Column(entrusts, "BatchNo"), QStringList{"501"});
}

TEST_F(AgentCommnGridTest, PushedStatusFindsItsRowByEntrustAndAccount) {
    StringGrid& grid = Grid("AdvGridQryEntrust");
    object.FillEntrusts(grid, *Answer(kEntrustFields, {EntrustRow("1", "11", "3", "0"),
                                                       EntrustRow("2", "12", "3", "0")}));
    // Entrust number and fund account must both match. Status code '7' is turned into the text for
    // a partial fill as the lots go from 0 to 2.
    object.UpdateEntrustRow(grid, 12, QStringLiteral("2"), '7', 80001);
    EXPECT_EQ(Column(grid, "RealAmount"), (QStringList{"0", "2"}));
    EXPECT_EQ(Column(grid, "Status")[1], QStringLiteral("部成"));
    const QStringList before = Column(grid, "Status");
    // Each of these two calls gets one half of the key wrong, first the account and then the
    // entrust number, so neither may touch a row.
    object.UpdateEntrustRow(grid, 12, QStringLiteral("3"), '8', 80002);
    object.UpdateEntrustRow(grid, 99, QStringLiteral("3"), '8', 80001);
    EXPECT_EQ(Column(grid, "Status"), before);
    EXPECT_EQ(Column(grid, "RealAmount"), (QStringList{"0", "2"}));
    // A late return of fewer lots (the placement's after a fill) takes nothing back.
    object.UpdateEntrustRow(grid, 12, QStringLiteral("0"), '2', 80001);
    EXPECT_EQ(Column(grid, "RealAmount"), (QStringList{"0", "2"}));
    // More lots than shown are accepted again, so the filled amount moves upwards from 2 to 3.
    object.UpdateEntrustRow(grid, 12, QStringLiteral("3"), '8', 80001);
    EXPECT_EQ(Column(grid, "RealAmount"), (QStringList{"0", "3"}));
}

TEST_F(AgentCommnGridTest, MoneyFlowAppendsOnlyWhenAsked) {
    StringGrid& grid = Grid("AdvGridQueryWater");
    const std::vector<std::string> fields = {"position_str", "serial_no", "occur_balance",
                                             "post_balance", "remark"};
    object.FillMoneyFlow(grid, *Answer(fields, {{"1", "S1", "-100", "1000", " 入金 "},
                                                {"2", "S2", "1234.5", "2234.5", ""}}));
    // The balance before the entry is derived as post_balance less occur_balance: 1000 - (-100) =
    // 1100 and 2234.5 - 1234.5 = 1000. The amounts carry thousands separators and two decimals.
    EXPECT_EQ(Column(grid, "PreBalance"), (QStringList{"1,100.00", "1,000.00"}));
    EXPECT_EQ(Column(grid, "Remark")[0], QStringLiteral("入金"));
    // For this grid a tag of 1 asks for an append. The fill uses it up and sets it back to 0, so
    // the request has to be made again for each further page; without it the next answer starts a
    // new list.
    ControlTag::setTag(&grid, 1);
    object.FillMoneyFlow(grid, *Answer(fields, {{"3", "S3", "1", "1", ""}}));
    EXPECT_EQ(Column(grid, "SerialNo"), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(ControlTag::tag(&grid), 0);
    object.FillMoneyFlow(grid, *Answer(fields, {{"4", "S4", "1", "1", ""}}));
    EXPECT_EQ(Column(grid, "SerialNo"), QStringList{"S4"});
}

TEST_F(AgentCommnGridTest, AFieldThatDoesNotConvertKeepsTheRowsWritten) {
    StringGrid& grid = Grid("AdvGridQryEntrust");
    ControlTag::setTag(&grid, 3);
    auto bad = EntrustRow("2", "12");
    // Index 6 is entrust_amount, a numeric field. The conversion fails midway through the second
    // row, when its entrust number is already written.
    bad[6] = "three";
    object.FillEntrusts(
        grid, *Answer(kEntrustFields, {EntrustRow("1", "11"), bad, EntrustRow("3", "13")}));
    // Row 1 is complete, row 2 keeps the cells written before the failure, and row 3 is not
    // reached. Just the first two rows are compared, as the number of rows left behind isn't part
    // of the rule.
    EXPECT_EQ(Column(grid, "EntrustNo").mid(0, 2), (QStringList{"11", "12"}));
    EXPECT_FALSE(Column(grid, "EntrustNo").contains(QStringLiteral("13")));
    // The closing steps must also run when a field fails: the tag is reset and the grid leaves its
    // updating state. The failure itself doesn't leave FillEntrusts as an exception.
    EXPECT_EQ(ControlTag::tag(&grid), 0);
    EXPECT_FALSE(grid.isUpdating());
}

TEST_F(AgentCommnGridTest, FundGridRiskRatios) {
    StringGrid fund;
    AgentGridLayouts::BuildFundGrid(fund);
    const std::vector<std::string> fields = {"rights_balance", "bail_balance", "exch_bail_balance",
                                             "hold_profit",    "real_drop",    "hold_profit_float",
                                             "real_drop_float"};
    struct Case {
        const char* equity;
        const char* margin;
        bool inverted;
        const char* ratio;
    } cases[] = {
        {"400", "100", false, "25.00%"},      {"400", "100", true, "400.00%"},
        {"0", "0", false, "0.00%"},           {"0", "0", true, "99999999.99%"},
        {"-1", "100", false, "99999999.99%"}, {"-1", "100", true, "0.00%"},
        {"0", "5", false, "99999999.99%"},    {"0", "5", true, "0.00%"},
        {"400", "0", true, "99999999.99%"},
    };
    for (const Case& c : cases) {
        settings.Operator.RiskRatioInverted = c.inverted ? 1 : 0;
        // Run again after the flag changes and before the fill, so the grid is prepared under the
        // same settings as the values that go into it.
        object.InitFundGrid(fund);
        object.FillFunds(fund,
                         *Answer(fields, {{c.equity, c.margin, "50", "-10", "30", "1", "2"}}));
        EXPECT_EQ(TRCCommnGrid::FundCell(fund, 1, 0), QString::fromLatin1(c.ratio))
            << c.equity << "/" << c.margin << (c.inverted ? " inverted" : "");
        EXPECT_EQ(TRCCommnGrid::FundCell(fund, 1, 6), QString())
            << "no exchange ratio without flag 3";
    }
    // The cell joins two sums with a slash: hold_profit -10 plus real_drop 30 gives 20.00, and the
    // two floating counterparts, 1 plus 2, give 3.00.
    EXPECT_EQ(TRCCommnGrid::FundCell(fund, 3, 2), QStringLiteral("20.00/3.00"));
    EXPECT_EQ(fund.columnWidthOf(0), 120);

    settings.Operator.RiskRatioInverted = 0;
    settings.CommFiledFlags[2] = 1;
    settings.CommFiledFlags[3] = 1;
    object.InitFundGrid(fund);
    object.FillFunds(fund, *Answer({"rights_balance", "exch_bail_balance", "frozen_fare"},
                                   {{"200", "50", "1234.5"}}));
    EXPECT_EQ(TRCCommnGrid::FundCell(fund, 0, 6), QStringLiteral("交易所风险率"));
    // The exchange ratio uses exch_bail_balance over the same equity: 50 / 200 = 25%. Its title
    // and value appear now that flag 3 is set.
    EXPECT_EQ(TRCCommnGrid::FundCell(fund, 1, 6), QStringLiteral("25.00%"));
    EXPECT_EQ(TRCCommnGrid::FundCell(fund, 3, 5), QStringLiteral("1,234.50"));

    object.FillFunds(fund, *Answer({"rights_balance"}, {}));
    EXPECT_EQ(TRCCommnGrid::FundCell(fund, 1, 6), QStringLiteral("25.00%"))
        << "no record, no change";
}

TEST_F(AgentCommnGridTest, PositionColoursReadAmountsWithSeparators) {
    StringGrid& grid = Grid("AdvGridQueryHold");
    // The colours are integers with red in the lowest byte: 255 is pure red, and 32768 is 0x8000,
    // which is green at 128.
    object.SetProfitLoseColors(255, 32768);
    grid.setRowCount(4);
    const int profit = grid.columnByName(QStringLiteral("HoldProfit"));
    const int bs = grid.columnByName(QStringLiteral("EntrustBS"));
    const struct {
        int row;
        const char* text;
        QColor color;
    } cases[] = {
        {1, "-1,234.50", QColor(0, 128, 0)},
        {2, "1,234.50", Qt::red},
        {3, "0.00", Qt::red},
        {1, "x", Qt::red},
    };
    for (const auto& c : cases) {
        grid.setCell(profit, c.row, QString::fromUtf8(c.text));
        GridCellStyle style;
        object.GetHoldCellColor(grid, profit, c.row, style);
        EXPECT_EQ(style.foreground, c.color) << c.text;
    }
    // The leading space must not keep the side from being recognised as a sale, which takes the
    // second colour.
    grid.setCell(bs, 2, QStringLiteral(" 卖出"));
    GridCellStyle style;
    object.GetHoldCellColor(grid, bs, 2, style);
    EXPECT_EQ(style.foreground, QColor(0, 128, 0));
    EXPECT_EQ(style.background, QColor(250, 250, 250)) << "even rows";
}

TEST_F(AgentCommnGridTest, TextRowsAndRowDeletes) {
    StringGrid& grid = Grid("AdvGridClientForQry");
    // The first text goes into the blank row of a fresh grid, the second adds a row. Parts are
    // split at semicolons, and a part that is missing, like the status of the second text, leaves
    // an empty cell.
    TRCCommnGrid::AddTextRow(grid, QStringLiteral("80001;张三;Yes;"));
    TRCCommnGrid::AddTextRow(grid, QStringLiteral("80002;李四"));
    EXPECT_EQ(Column(grid, "FundAccount"), (QStringList{"80001", "80002"}));
    EXPECT_EQ(Column(grid, "Status"), (QStringList{"Yes", ""}));
    TRCCommnGrid::SetTextRow(grid, 2, QStringLiteral("80003;王五;No"));
    // Row 9 doesn't exist, so the call must change nothing and must not add rows.
    TRCCommnGrid::SetTextRow(grid, 9, QStringLiteral("x;y;z"));
    EXPECT_EQ(Column(grid, "Name"), (QStringList{"张三", "王五"}));
    // After the first delete the second record moves up to row 1, so the same index removes it
    // too. As it is then the last data row, it is cleared and kept, since the grid holds on to one
    // row below the titles.
    TRCCommnGrid::DeleteGridRow(grid, 1);
    TRCCommnGrid::DeleteGridRow(grid, 1);
    EXPECT_EQ(grid.rowCount(), 2) << "the only data row is emptied, not removed";
    EXPECT_EQ(Column(grid, "FundAccount"), QStringList{QString()});
}

// Adds a private folder for style files, which QTemporaryDir deletes with the fixture, so a file
// written by one test isn't seen by another.
class AgentGridStyleTest : public AgentCommnGridTest {
protected:
    // Ends with a slash because file names are appended directly to it, here and in the paths the
    // tests build.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void WriteStyle(const char* name, const QByteArray& text) {
        QFile file(folder() + QString::fromLatin1(name));
        // An ASSERT leaves just this helper, so a test goes on after a failed open. It also needs
        // the function to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir dir;
};

TEST_F(AgentGridStyleTest, SavedStyleFileBytes) {
    StringGrid& grid = Grid("AdvGridEntrustDetail");
    // Fonts and row height are set explicitly because they would otherwise follow the platform's
    // defaults, and the result is compared byte for byte.
    grid.horizontalHeader()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    grid.setColumnFont(0, QFont(QStringLiteral("Tahoma"), 10));
    grid.setDefaultRowHeight(19);
    grid.sizeColumn(grid.columnByName(QStringLiteral("Name")), 0);
    // A width the user set is not noted as the program's.
    grid.sizeColumn(grid.columnByName(QStringLiteral("FundAccount")), 90);
    // The file name comes from the grid's name without its "AdvGrid" prefix, so this grid is saved
    // as EntrustDetail.ini.
    TRCCommnGrid::SaveGridStyle(grid, folder());
    EXPECT_EQ(AgentCommnRaw(folder() + QStringLiteral("EntrustDetail.ini")).toStdString(),
              AgentCommnRaw(QStringLiteral(VELONTRA_TEST_DATA "/agent_style/EntrustDetail.ini"))
                  .toStdString());
}

TEST_F(AgentGridStyleTest, LoadedStyleMovesSizesAndChecksItsValues) {
    StringGrid& grid = Grid("AdvGridQueryHold");
    WriteStyle("QueryHold.ini",
               AgentCommnRaw(QStringLiteral(VELONTRA_TEST_DATA "/agent_style/QueryHold.ini")));
    object.LoadGridStyle(grid, true, folder());
    // EntrustBS asks for position 0 and goes there; TotalHold names 99 and HisOpen repeats
    // a taken position: both stay.
    EXPECT_EQ(grid.column(0).name, QStringLiteral("EntrustBS"));
    // Moving EntrustBS to the front pushes ContractCode from position 0 to 1 and leaves the
    // columns further right where they were.
    EXPECT_EQ(grid.column(1).name, QStringLiteral("ContractCode"));
    EXPECT_EQ(grid.column(grid.columnByName(QStringLiteral("TotalHold"))).tag, 5);
    EXPECT_EQ(grid.columnByName(QStringLiteral("TotalHold")), 5);
    EXPECT_EQ(grid.columnByName(QStringLiteral("HisOpen")), 3);
    // The file's width, or as wide as the title needs in the file's header font.
    EXPECT_EQ(grid.columnWidthOf(0), std::max(44, grid.headerWidthToShow(grid.headerText(0))));
    EXPECT_EQ(grid.columnWidthOf(grid.columnByName(QStringLiteral("ExchType"))), 0) << "no section";
    // The hedge column, designed hidden, shows at 64 or as wide as its title needs.
    const int hedge = grid.columnByName(QStringLiteral("HedgeType"));
    EXPECT_EQ(grid.columnWidthOf(hedge),
              std::max(64, grid.headerWidthToShow(grid.headerText(hedge))));
    // The font is optional on a column, so its presence is asserted before it is dereferenced
    // below.
    ASSERT_TRUE(grid.column(0).font.has_value());
    EXPECT_EQ(grid.column(0).font->pointSize(), 1) << "size 0 becomes 1";
    EXPECT_FALSE(grid.horizontalHeader()->font().bold()) << "style code 7 is plain";
    EXPECT_TRUE(grid.column(0).font->italic());
    EXPECT_EQ(TRCCommnGrid::GridColor(grid), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(TRCCommnGrid::FixedColor(grid), QColor(255, 0, 0));
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 11);
    EXPECT_EQ(grid.horizontalHeader()->height(), 21 + 24);
}

TEST_F(AgentGridStyleTest, DealFeeColumnHidesOnlyWithAStyleFile) {
    StringGrid& bare = Grid("AdvGridQueryBusin");
    // Must run before the file is written. The second argument asks for the fee column to be
    // hidden, but without a style file the designed width of 70 stands.
    object.LoadGridStyle(bare, false, folder());
    EXPECT_EQ(bare.columnWidthOf(bare.columnByName(QStringLiteral("FareFee"))), 70);

    // The file itself gives FareFee a width of 70, so the 0 expected below comes from the argument
    // overruling the file. RealNo at 69 shows that the file was read.
    WriteStyle("QueryBusin.ini", "[FareFee]\r\nWidth=70\r\nIndex=8\r\n[RealNo]\r\nWidth=69\r\n");
    StringGrid& styled = Grid("AdvGridQueryBusin");
    object.LoadGridStyle(styled, false, folder());
    EXPECT_EQ(styled.columnWidthOf(styled.columnByName(QStringLiteral("FareFee"))), 0);
    EXPECT_EQ(styled.columnWidthOf(styled.columnByName(QStringLiteral("RealNo"))), 69);
    // The grids share a name and so a style file; a new one is built so that no width from the
    // previous load carries over. With the argument true the file's width of 70 is used.
    StringGrid& shown = Grid("AdvGridQueryBusin");
    object.LoadGridStyle(shown, true, folder());
    EXPECT_EQ(shown.columnWidthOf(shown.columnByName(QStringLiteral("FareFee"))), 70);
}

TEST_F(AgentGridStyleTest, DetailWidthFile) {
    StringGrid& grid = Grid("AdvGridEntrustDetail");
    // No width file exists yet, so this is the built-in default. The saved value lives in a file
    // of its own, apart from the style file.
    EXPECT_EQ(TRCCommnGrid::ReadGridWidth(grid, folder()), 397);
    TRCCommnGrid::SaveGridWidth(grid, 420, folder());
    EXPECT_EQ(AgentCommnRaw(folder() + QStringLiteral("EntrustDetailWidth.ini")),
              QByteArray("[Grid]\r\nWidth=420\r\n"));
    EXPECT_EQ(TRCCommnGrid::ReadGridWidth(grid, folder()), 420);
}

TEST_F(AgentGridStyleTest, CsvExportQuotesOnlyWhatNeedsIt) {
    auto dialogs = std::make_unique<ScriptedFileDialogService>();
    // Ownership moves to the service slot on the next line, so this raw pointer is the way to
    // queue answers and read the requests while the scripted service is installed.
    ScriptedFileDialogService* script = dialogs.get();
    auto previous = FileDialogService::replace(std::move(dialogs));

    StringGrid& other = Grid("AdvGridEntrust");
    // A grid that has no export gives -1 before a dialog is opened, which the empty list of
    // requests confirms. The other results are 0 for a cancelled dialog and 1 for a written file.
    EXPECT_EQ(TRCCommnGrid::ExportToCsv(other), -1);
    EXPECT_TRUE(script->asked().empty());

    StringGrid& grid = Grid("AdvGridQueryHold");
    grid.setRowCount(3);
    // Includes a leading space and an amount with a comma; the comma would split the field if it
    // were written without quotes.
    const char* const row1[] = {"cu2601", " 卖出", "1", "2", "3", "4", "70000", "1,200.00"};
    for (int column = 0; column < 8; ++column)
        grid.setCell(column, 1, QString::fromUtf8(row1[column]));
    grid.setCell(0, 2, QStringLiteral("a\"b"));
    grid.setCell(11, 2, QStringLiteral("F3"));
    // A width of 0 hides the column, and hidden columns are left out of the export.
    grid.sizeColumn(2, 0);

    EXPECT_EQ(TRCCommnGrid::ExportToCsv(grid), 0) << "cancelled";
    const QString path = folder() + QStringLiteral("持仓.csv");
    script->queueAnswer(path);
    EXPECT_EQ(TRCCommnGrid::ExportToCsv(grid), 1);
    EXPECT_EQ(script->asked().back().proposed, QStringLiteral("持仓查询.csv"));
    EXPECT_EQ(script->asked().back().filter, QStringLiteral("*.csv"));
    EXPECT_EQ(AgentCommnRaw(path),
              AgentCommnRaw(QStringLiteral(VELONTRA_TEST_DATA "/agent_style/hold_export.csv")));

    StringGrid back;
    back.addColumns({{"a", "a", 9},
                     {"b", "b", 9},
                     {"c", "c", 9},
                     {"d", "d", 9},
                     {"e", "e", 9},
                     {"f", "f", 9},
                     {"g", "g", 9},
                     {"h", "h", 9},
                     {"i", "i", 9},
                     {"j", "j", 9},
                     {"k", "k", 9},
                     {"l", "l", 9}});
    ASSERT_TRUE(back.loadFromCsv(path, 0));
    // This amount was in column 7 and comes back in column 6, because the hidden column 2 wasn't
    // written. The comma and the quote in the next check survive the round trip through quoting.
    EXPECT_EQ(back.cell(6, 1), QStringLiteral("1,200.00"));
    EXPECT_EQ(back.cell(0, 2), QStringLiteral("a\"b"));
    // Puts the earlier dialog service back for the tests that follow; script must not be used
    // after this.
    FileDialogService::replace(std::move(previous));
}

} // namespace
