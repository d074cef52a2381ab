/*
 * Shows small grids and checks that their columns are widened just enough for titles, sort marks
 * or cell texts, and are never made narrower. Two helpers measure a header the way the style lays
 * it out, apart from the widths the grid works out for itself. The grids are filled and shown
 * first, then fitted by one GridHeaderFit call, and measured last.
 */
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "GridHeaderFit.h"
#include "StringGrid.h"

namespace {

// A title's text and the header's margins either side fit in the section as shown.
bool TitleShowsWhole(const StringGrid& grid, int column) {
    const QHeaderView* header = grid.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(header->font()).horizontalAdvance(grid.headerText(column)) + 2 * margin <=
           header->sectionSize(column);
}

TEST(GridHeaderFit, OnlyColumnsThatCutTheirTitlesAreWidenedInEveryGridOfTheWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* orders = new StringGrid;
    // The last value of each column is its width: one too narrow for its title, one hidden by
    // width 0, one with room to spare and one without a title.
    orders->addColumns({{"Hedge", "Speculation/hedge", 30},
                        {"Fee", "Commission", 0},
                        {"Code", "Contract", 200},
                        {"Mark", "", 12}});
    auto* deals = new StringGrid;
    deals->addColumns({{"EntrustNo", "Order no.", 20}});
    layout->addWidget(orders);
    layout->addWidget(deals);
    window.resize(600, 400);
    window.show();
    // Makes sure the title is cut to begin with; otherwise the check after the call would prove
    // nothing.
    ASSERT_FALSE(TitleShowsWhole(*orders, 0));

    GridHeaderFit::widenToTitlesIn(window);

    EXPECT_TRUE(TitleShowsWhole(*orders, 0));
    // Equality and not just enough room: the column is widened to what its title needs and no
    // further.
    EXPECT_EQ(orders->columnWidthOf(0), orders->headerWidthToShow(orders->headerText(0)));
    EXPECT_TRUE(TitleShowsWhole(*deals, 0));
    // A hidden column stays hidden, a wide one keeps its width, an untitled one its own.
    EXPECT_EQ(orders->columnWidthOf(1), 0);
    EXPECT_TRUE(orders->isColumnHidden(1));
    EXPECT_EQ(orders->columnWidthOf(2), 200);
    EXPECT_EQ(orders->columnWidthOf(3), 12);
}

// Whether the title stands clear of the sort mark the style draws in the column's section.
bool TitleClearOfSortMark(const StringGrid& grid, int column) {
    const QHeaderView* header = grid.horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    // The section is measured as if it stood at the left edge. Only the positions of label, title
    // and mark relative to each other matter, so its real place in the header is not needed.
    option.rect = QRect(0, 0, header->sectionSize(column), header->height());
    option.textAlignment = header->defaultAlignment();
    option.sortIndicator = QStyleOptionHeader::SortUp;
    const QFontMetrics metrics(header->font());
    const QStyle* style = header->style();
    const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    // Places the title inside the label area as the header's alignment does. A title wider than
    // the label sticks out of it and fails the check below.
    const QRect title = QStyle::alignedRect(
        option.direction, option.textAlignment,
        QSize(metrics.horizontalAdvance(grid.headerText(column)), metrics.height()), label);
    // Two conditions: the title lies fully within its label area, and its right edge ends before
    // the mark begins.
    return label.contains(title) &&
           title.right() < style->subElementRect(QStyle::SE_HeaderArrow, &option, header).left();
}

TEST(GridHeaderFit, AGridWhoseHeaderSortsHoldsTheSortMarkBesideEachTitle) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Both grids get the same columns and widths and differ only in sorting by header, so any
    // difference in width after the call comes from the room kept for the mark.
    const auto grid = [&](bool sorts) {
        auto* made = new StringGrid;
        made->addColumns({{"Hedge", "Speculation/Hedge", 30}, {"BS", "B/S", 20}});
        made->setSortsByHeader(sorts);
        layout->addWidget(made);
        return made;
    };
    StringGrid* plain = grid(false);
    StringGrid* sorted = grid(true);
    window.resize(600, 400);
    window.show();

    GridHeaderFit::widenToTitlesIn(window);
    // The mark is switched on only after the fit, so the widening must have kept room for it while
    // it was not yet shown.
    sorted->horizontalHeader()->setSortIndicatorShown(true);
    for (int column = 0; column < 2; ++column) {
        // Moves the mark to the column being measured, since a header shows it in one section at a
        // time.
        sorted->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
        EXPECT_TRUE(TitleShowsWhole(*plain, column)) << column;
        EXPECT_TRUE(TitleClearOfSortMark(*sorted, column)) << column;
        // The plain width would leave the title under the mark.
        EXPECT_FALSE(TitleClearOfSortMark(*plain, column)) << column;
        EXPECT_GT(sorted->columnWidthOf(column), plain->columnWidthOf(column)) << column;
    }
}

// A filled grid's columns widen to their widest cell, never narrow, and scroll sideways
// in a view too narrow for them all.
TEST(GridHeaderFit, AFilledGridsColumnsHoldTheirWidestCellAndScrollWhereTheViewIsNarrow) {
    StringGrid grid;
    grid.addColumns({{"Name", "Name", 40}, {"Remark", "Remark", 60}, {"Wide", "Wide", 120}});
    grid.setRowCount(3);
    const QString remark = QStringLiteral("Contract: m2501, Buy Open, Price: 3050");
    // The first argument is the column and the second the row: this text lands in column 0, as the
    // width check for that column confirms.
    grid.setCell(0, 1, QStringLiteral("Bank to futures"));
    grid.setCell(0, 2, QStringLiteral("Fee"));
    grid.setCell(1, 2, remark);
    // Shorter than the 120 its column already has, so that width must stay as it is.
    grid.setCell(2, 1, QStringLiteral("short"));
    grid.resize(200, 120);
    grid.show();

    GridHeaderFit::widenToCells(grid);

    EXPECT_EQ(grid.columnWidthOf(0),
              grid.cellWidthToShow(QStringLiteral("Bank to futures"), grid.font()));
    EXPECT_EQ(grid.columnWidthOf(1), grid.cellWidthToShow(remark, grid.font()));
    EXPECT_EQ(grid.columnWidthOf(2), 120);
    const int columns = grid.columnWidthOf(0) + grid.columnWidthOf(1) + grid.columnWidthOf(2);
    // Confirms that the columns really are wider than the view; without that, a scroll range of 0
    // would be correct.
    ASSERT_GT(columns, grid.viewport()->width());
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
}

} // namespace
