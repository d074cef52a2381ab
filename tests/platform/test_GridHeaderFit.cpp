#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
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
    ASSERT_FALSE(TitleShowsWhole(*orders, 0));

    GridHeaderFit::widenToTitlesIn(window);

    EXPECT_TRUE(TitleShowsWhole(*orders, 0));
    EXPECT_EQ(orders->columnWidthOf(0), orders->headerWidthToShow(orders->headerText(0)));
    EXPECT_TRUE(TitleShowsWhole(*deals, 0));
    // A hidden column stays hidden, a wide one keeps its width, an untitled one its own.
    EXPECT_EQ(orders->columnWidthOf(1), 0);
    EXPECT_TRUE(orders->isColumnHidden(1));
    EXPECT_EQ(orders->columnWidthOf(2), 200);
    EXPECT_EQ(orders->columnWidthOf(3), 12);
}

} // namespace
