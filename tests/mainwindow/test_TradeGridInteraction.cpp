/*
 * Checks how keys, clicks and header clicks on the trade grids turn into page queries,
 * cancellations, order selections and sort states. The tests call the handlers directly with
 * numeric key codes, and a recording host answers which page is active and logs what was asked.
 * Paging passes through a guard that measures intervals on a hand-moved clock, so the limits are
 * tested to the millisecond. Selection lists and sort states live in the interaction object and
 * carry over from one call to the next within a test.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ControlTag.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TradeGridInteraction.h"
#include "TradeGridSupport.h"
#include "TradeQueryGuard.h"

namespace {

// Serves as both the request side and the view side. Each query is logged as a word plus its
// position string, so one list shows what was asked, with which position and in which order.
class FakeInteractionHost : public ITradeGridRequests, public ITradeGridView {
public:
    int ActiveTradePage() const override { return page; }
    bool TradeLinkUp() const override { return linkUp; }
    void QueryEntrusts(const QString& p) override { asked << "entrusts " + p; }
    void QueryHolds(const QString& p) override { asked << "holds " + p; }
    void QueryTrades(const QString& p) override { asked << "trades " + p; }
    void QueryFundFlow(const QString& p) override { asked << "flow " + p; }
    void WithdrawSelected() override { ++withdrawals; }
    bool SubtotalsShown() const override { return subtotals; }
    void SetSubtotalsShown(bool shown) override {
        subtotals = shown;
        asked << (shown ? "subtotals on" : "subtotals off");
    }
    // Grids are found by object name among those a test has listed. An unlisted name gives null,
    // which is the case for every grid in tests that leave the list empty.
    StringGrid* TradeGrid(const QString& name) const override {
        for (StringGrid* grid : grids) {
            if (grid->objectName() == name) {
                return grid;
            }
        }
        return nullptr;
    }

    // The pointers are borrowed from the test's local grids.
    std::vector<StringGrid*> grids;

    int page = 2;
    bool linkUp = true;
    bool subtotals = false;
    QStringList asked;
    int withdrawals = 0;
};

const QString kTooFast = QStringLiteral("您的查询频率太快了，请减慢按键速度！");

class InteractionTest : public ::testing::Test {
protected:
    // Four rows are a header and three data rows, so row 3 is the last one, where Down asks for
    // more data. The clock starts at a fixed tick to let later checks name exact times.
    void SetUp() override {
        clock->setTickCount(100000);
        ShapeTradeGrid(grid, 1506);
        grid.setRowCount(4);
        grid.setCurrentCell(0, 3);
    }

    // The clock and the message boxes come first so that both services are in place before the
    // guard and the interaction are built.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeInteractionHost host;
    TradeQueryGuard guard;
    TradeGridInteraction interaction{host, host, guard};
    StringGrid grid;
};

// The grid's hint holds the position from which the next page continues. A query uses it up by
// clearing it, so pressing Down again does not fetch the same page twice.
TEST_F(InteractionTest, DownOnTheLastRowLoadsTheNextPageAndTheGuardRefusesTooFast) {
    ControlTag::setHint(&grid, "D5002");
    interaction.KeyDown(&grid, 40);
    EXPECT_EQ(host.asked, QStringList{"trades D5002"});
    EXPECT_EQ(ControlTag::hint(&grid), QString());
    EXPECT_EQ(ControlTag::tag(&grid), 10);

    ControlTag::setHint(&grid, "D5003");
    // The query ran at tick 100000, so 100249 is still refused and 100250 passes. As one more
    // millisecond is enough, a refused key does not restart the interval.
    clock->advance(249);
    interaction.KeyDown(&grid, 34);
    EXPECT_EQ(host.asked.size(), 1);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, kTooFast);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作提示"));

    clock->advance(1);
    interaction.KeyDown(&grid, 34);
    EXPECT_EQ(host.asked.size(), 2);
}

// A next page needs both a position in the hint and the cursor on the last row. Each key press
// here lacks one of them, and neither may bring up the guard's message.
TEST_F(InteractionTest, WithoutAPositionOrOffTheLastRowTheKeyOnlyMoves) {
    interaction.KeyDown(&grid, 40);
    grid.setCurrentCell(0, 2);
    ControlTag::setHint(&grid, "D1");
    interaction.KeyDown(&grid, 40);
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());
}

// The guard notes the time before the link is looked at, so the attempt counts although nothing
// was asked. The position stays in the hint, which leaves the page available for a later try.
TEST_F(InteractionTest, ALinkDownAsksNothingButTheGuardStillCounts) {
    host.linkUp = false;
    ControlTag::setHint(&grid, "D1");
    interaction.KeyDown(&grid, 40);
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_EQ(guard.LastTradeQueryTick(), 100000u);
    EXPECT_EQ(ControlTag::hint(&grid), QStringLiteral("D1"));
}

// The refresh has its own interval, counted from RefreshDone: 99 ms is refused and 100 ms passes.
// It shares the message text with paging but uses a different title.
TEST_F(InteractionTest, RefreshGuardOfF5) {
    guard.RefreshDone();
    clock->advance(99);
    EXPECT_FALSE(guard.AllowGuardedRefresh());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作信息"));
    EXPECT_EQ(boxes->shown()[0].text, kTooFast);
    clock->advance(1);
    EXPECT_TRUE(guard.AllowGuardedRefresh());
}

// Code 46 is Delete. One press on each of four pages adds up to two withdrawals, since the key is
// ignored where the page shows no orders to cancel.
TEST_F(InteractionTest, DeleteCancelsOnTheOrderPagesOnly) {
    for (const int page : {0, 1, 2, 4}) {
        host.page = page;
        interaction.KeyDown(&grid, 46);
    }
    EXPECT_EQ(host.withdrawals, 2);
}

TEST_F(InteractionTest, HeaderClicksCycleAscendingDescendingOff) {
    const int no = grid.columnByName("RealNo");
    for (int row = 1; row < 4; ++row) {
        // Gives rows 1 to 3 the values 2, 4 and 1, so the smallest and the largest both start away
        // from the first row and each sort has to move rows.
        grid.setCell(no, row, QString::number(row * 7 % 5));
    }
    interaction.SortByColumn(&grid, no);
    EXPECT_EQ(grid.cell(no, 1), "1");
    interaction.SortByColumn(&grid, no);
    EXPECT_EQ(grid.cell(no, 1), "4");
    interaction.SortByColumn(&grid, no);
    // The third click only switches the sorting off. The rows stay as the descending sort left
    // them, so 4 is still on top.
    EXPECT_EQ(interaction.StateOf("AdvGridQueryBusin").direction, 0);
    EXPECT_EQ(grid.cell(no, 1), "4");
    // A click on another column starts again at ascending, whatever the state of the column
    // before.
    interaction.SortByColumn(&grid, grid.columnByName("EntrustNo"));
    EXPECT_EQ(interaction.StateOf("AdvGridQueryBusin").column, grid.columnByName("EntrustNo"));
    EXPECT_EQ(interaction.StateOf("AdvGridQueryBusin").direction, 1);
}

// The data rows are 1 to 5. Down from 5 stays at 5, and Left or PageUp from 1 stays at 1, so the
// header is not reached. Right (39) acts as Down and moves from 1 to 2.
TEST(NextRowForKey, MovesWithinTheDataRows) {
    StringGrid grid;
    grid.addColumn(GridColumn{});
    grid.setRowCount(6);
    grid.setCurrentCell(0, 5);
    EXPECT_EQ(TradeGridInteraction::NextRowForKey(40, grid), 5);
    EXPECT_EQ(TradeGridInteraction::NextRowForKey(38, grid), 4);
    grid.setCurrentCell(0, 1);
    EXPECT_EQ(TradeGridInteraction::NextRowForKey(37, grid), 1);
    EXPECT_EQ(TradeGridInteraction::NextRowForKey(39, grid), 2);
    EXPECT_EQ(TradeGridInteraction::NextRowForKey(33, grid), 1);
}

// Follows one selection through a chain of actions, so each step starts from the result of the
// step before and the order of the calls matters.
TEST_F(InteractionTest, OrderSelectionByClicksRightClicksRowChangesAndKeys) {
    StringGrid entrusts;
    ShapeTradeGrid(entrusts, 1504);
    entrusts.setRowCount(5);
    const int no = entrusts.columnByName("EntrustNo");
    for (int row = 1; row < 5; ++row) {
        entrusts.setCell(no, row, QString::number(100 + row));
    }
    StringGrid holdF;
    holdF.setObjectName("AdvGridQueryHoldF");
    host.grids = {&entrusts, &grid, &holdF};
    host.page = 0;

    // The last argument set to true makes a click add or remove its row and keep the rest; without
    // it, the clicked row replaces the selection.
    for (const int row : {1, 2, 3}) {
        interaction.ClickCell(&entrusts, 0, row, true);
    }
    EXPECT_EQ(interaction.SelectedEntrusts, (QStringList{"101", "102", "103"}));
    // The address is compared: the grid is given the live list and not a copy, so later changes
    // show without being passed on.
    EXPECT_EQ(interaction.SelectionShownIn(&entrusts), &interaction.SelectedEntrusts);
    interaction.ClickCell(&entrusts, 0, 2, true);
    EXPECT_EQ(interaction.SelectedEntrusts, (QStringList{"101", "103"}));

    interaction.RightClickCell(&entrusts, 3); // selected: the popup acts on all
    EXPECT_EQ(interaction.SelectedEntrusts, (QStringList{"101", "103"}));
    // Row 4 is not selected, so the right click first makes it the only selection and the popup
    // then acts on what lies under the cursor.
    interaction.RightClickCell(&entrusts, 4);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"104"});

    // The positions grid holds no orders, so a click there must leave the order selection alone.
    interaction.ClickCell(&holdF, 0, 1, false);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"104"});
    interaction.ClickCell(&entrusts, 0, 2, false);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"102"});

    // With true, a row change leaves the selection to the click that goes with it; with false, the
    // new row becomes the selection.
    interaction.RowChanging(&entrusts, 3, true);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"102"});
    interaction.RowChanging(&entrusts, 3, false);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"103"});

    entrusts.setCurrentCell(0, 3);
    // The handler works out the target row itself, here 3 - 1 = 2, because the grid's current cell
    // has not moved yet when the key arrives.
    interaction.KeyDown(&entrusts, 38);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"102"});
    interaction.KeyDown(&holdF, 38);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"102"});

    // The deal page keeps no selection; the order query page has its own.
    host.page = 2;
    EXPECT_EQ(interaction.SelectionShownIn(&entrusts), nullptr);
    interaction.ClickCell(&grid, 0, 1, false);
    EXPECT_EQ(interaction.SelectedEntrusts, QStringList{"102"});
    EXPECT_TRUE(interaction.SelectedQueryEntrusts.isEmpty());
}

TEST(KeyCode, QtKeysBecomeTheHandlersCodes) {
    EXPECT_EQ(TradeGridInteraction::KeyCode(Qt::Key_Down), 40);
    EXPECT_EQ(TradeGridInteraction::KeyCode(Qt::Key_PageDown), 34);
    EXPECT_EQ(TradeGridInteraction::KeyCode(Qt::Key_PageUp), 33);
    EXPECT_EQ(TradeGridInteraction::KeyCode(Qt::Key_Delete), 46);
    // Keys without a code of their own give -1, which matches none of the codes above.
    EXPECT_EQ(TradeGridInteraction::KeyCode(Qt::Key_A), -1);
}

TEST_F(InteractionTest, TheSortedColumnFollowsDraggedColumns) {
    // The state is held by reference, so the loop below sees each change that ColumnMoved makes.
    auto& state = interaction.StateOf("AdvGridQueryBusin");
    // A column of -1 means that nothing is sorted, and moving columns must not turn it into a real
    // index.
    interaction.ColumnMoved(&grid, 0, 3);
    EXPECT_EQ(state.column, -1);
    state = {2, 1};
    const struct {
        int from;
        int to;
        int sorted;
    } moves[] = {{2, 5, 5}, {0, 5, 4}, {6, 1, 5}, {7, 8, 5}, {5, 0, 0}};
    // The moves build on each other from column 2. Moving it to 5 takes the sort along; 0 to 5
    // passes over it and shifts it left to 4; 6 to 1 shifts it right to 5; 7 to 8 does not touch
    // it; 5 to 0 carries it to 0.
    for (const auto& m : moves) {
        interaction.ColumnMoved(&grid, m.from, m.to);
        EXPECT_EQ(state.column, m.sorted) << m.from << "->" << m.to;
    }
}

} // namespace
