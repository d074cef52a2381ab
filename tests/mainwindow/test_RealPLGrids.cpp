/*
 * Tests the code that writes profit records and a fund line into string grids. Ratio inversion is
 * checked first on its own. Profit records are then matched against a position grid that the
 * fixture fills anew for each test, and the fund line is tried with its ratios inverted and as
 * given.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "RealPLGrids.h"
#include "StringGrid.h"

namespace {

TEST(RealPLGrids, InvertsTheRiskRatio) {
    // The result is 10000 divided by the percentage: 50 gives 200.00 and 125.5 gives 79.68. Zero,
    // text that is no number and the ratios here up to 0.01% give the cap of 99999999.99%,
    // although 10000 / 0.01 would be only 1000000.
    const struct {
        const char* ratio;
        const char* inverted;
    } cases[] = {
        {"50%", "200.00%"},        {"0.00005%", "99999999.99%"}, {"99999999.99%", "0.00%"},
        {"0.00%", "99999999.99%"}, {"0.01%", "99999999.99%"},    {"0.02%", "500000.00%"},
        {"125.5%", "79.68%"},      {"abc", "99999999.99%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealPLGrids::InvertRiskRatio(QString::fromLatin1(c.ratio)),
                  QString::fromLatin1(c.inverted))
            << c.ratio;
}

RealPLProfitRecord Profit(const char* code, const char* bs, double floating, double other,
                          int hedge, int points) {
    // Members not set below stay zero. strncpy adds no terminator when the text fills the whole
    // field.
    RealPLProfitRecord record{};
    std::strncpy(record.ContractCode, code, sizeof record.ContractCode);
    std::strncpy(record.EntrustBS, bs, sizeof record.EntrustBS);
    record.FloatProfit = floating;
    record.OtherProfit = other;
    record.HedgeSelector = hedge;
    record.ProfitPoints = points;
    return record;
}

// A position grid: header row and the rows given as code, side, hedge, points.
class PositionGrid : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ContractCode", "EntrustBS", "HedgeType", "HoldProfit",
                                 "HoldProfit_F", "ProfitPoint"}) {
            GridColumn column;
            column.name = QString::fromLatin1(name);
            grid.addColumn(column);
        }
        // Rows 1 and 5 agree in code, side and hedge type, so one record can reach both. Row 2 is
        // the only hedge row (套保) and has no points.
        const char* rows[][4] = {
            {"m2501", "买入", "投机", "3"}, {"m2501", "买入", "套保", ""},
            {"m2501", "卖出", "投机", "1"}, {"cu2501", "买入", "投机", "2"},
            {"m2501", "买入", "投机", "4"},
        };
        // One row more than the data, because row 0 is the header.
        grid.setRowCount(1 + static_cast<int>(std::size(rows)));
        for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
            for (int column = 0; column < 4; ++column)
                grid.setCell(column == 3 ? 5 : column, row + 1,
                             QString::fromUtf8(rows[row][column]));
    }
    QString Cell(const char* column, int row) const {
        return grid.cell(grid.columnByName(QString::fromLatin1(column)), row);
    }

    StringGrid grid;
};

TEST_F(PositionGrid, ProfitsGoToTheRowsOfTheirContractSideAndHedge) {
    // HoldProfit takes floating plus other profit, 1234.5 + 100 = 1,334.50, and HoldProfit_F the
    // floating part alone. Selector 0 picks speculation rows, 1 hedge rows and -1 a row of either
    // type.
    RealPLGrids::UpdateHoldProfit(grid, {Profit("m2501", "1", 1234.5, 100, 0, 17),
                                         Profit("m2501", "2", -20, -0.5, 1, 9),
                                         Profit("cu2501", "1", 5, 0, -1, 8)});
    // Speculation rows of m2501 buy: both of them, the points only where the cell shows any.
    EXPECT_EQ(Cell("HoldProfit", 1), QStringLiteral("1,334.50"));
    EXPECT_EQ(Cell("HoldProfit_F", 1), QStringLiteral("1,234.50"));
    EXPECT_EQ(Cell("ProfitPoint", 1), QStringLiteral("17"));
    EXPECT_EQ(Cell("HoldProfit", 5), QStringLiteral("1,334.50"));
    EXPECT_EQ(Cell("HoldProfit", 2), QString()) << "a hedge row";
    // m2501 sell asks for hedge rows: there is none.
    EXPECT_EQ(Cell("HoldProfit", 3), QString());
    EXPECT_EQ(Cell("HoldProfit", 4), QStringLiteral("5.00"));
    EXPECT_EQ(Cell("ProfitPoint", 4), QStringLiteral("8"));
}

TEST_F(PositionGrid, AnySelectorTakesTheFirstRowOnlyAndOthersNone) {
    // Rows 1, 2 and 5 are all m2501 buys, but selector -1 stops after row 1.
    RealPLGrids::UpdateHoldProfit(
        grid, {Profit("m2501", "1", -7, 0, -1, 0), Profit("m2501", "2", 9, 0, 5, 0)});
    EXPECT_EQ(Cell("HoldProfit", 1), QStringLiteral("-7.00"));
    EXPECT_EQ(Cell("HoldProfit", 2), QString());
    EXPECT_EQ(Cell("HoldProfit", 5), QString());
    EXPECT_EQ(Cell("HoldProfit", 3), QString()) << "selector 5 matches nothing";
}

TEST(RealPLGrids, FundLineFillsItsCells) {
    StringGrid grid;
    for (int column = 0; column < 4; ++column)
        grid.addColumn(GridColumn{});
    grid.setRowCount(7);
    // The seventh field is written only if this row has a label, so the label must be there before
    // the update.
    grid.setCell(0, 6, QStringLiteral("风险度2"));
    // Fields are separated by bars. The first two pairs are shown swapped as second/first, and the
    // flag inverts both ratios: 50% becomes 200.00% and 0.00% the cap.
    RealPLGrids::UpdateFundGrid(grid, QStringLiteral("a0|a1|b2|b3|c4|50%|0.00%"), true);
    EXPECT_EQ(grid.cell(3, 1), QStringLiteral("a1/a0"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("b3/b2"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("c4"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("200.00%"));
    EXPECT_EQ(grid.cell(1, 6), QStringLiteral("99999999.99%"));
    // Label and value are both cleared, since the ratio left by the first update would hide
    // whether the second one writes the cell.
    grid.setCell(0, 6, QString());
    grid.setCell(1, 6, QString());
    RealPLGrids::UpdateFundGrid(grid, QStringLiteral("a0|a1|b2|b3|c4|50%|1%"), false);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("50%"));
    EXPECT_EQ(grid.cell(1, 6), QString()) << "no seventh row label, no second ratio";
}

} // namespace
