/*
 * Checks the colours and drawings of the trade grids without showing a window. The order and
 * position rules change a style that the caller passes in, so the tests start from a known style
 * and see what was replaced and what was left. The fund rule returns a colour instead, invalid
 * where it has nothing to say. The drawing functions paint into an image whose pixels are then
 * read back. Most expected colours are given as numbers with red in the lowest byte and converted
 * by ColorText::FromBgr.
 */
#include <optional>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ColorText.h"
#include "GridCellStyle.h"
#include "StatusColors.h"
#include "StringGrid.h"
#include "TradeGridPainting.h"
#include "TradeGridSupport.h"

namespace {

using namespace TradeGridPainting;

const QColor kWhite = Qt::white;
// A near-black that the rules do not hand out, so finding it again proves that a rule left the
// text colour alone, which plain black could not show.
const QColor kBase = QColor(1, 2, 3);

GridCellStyle Plain() {
    return {kWhite, kBase, QFont()};
}

// Makes a grid with a header and three data rows and fills the named columns from row 1 down, so a
// list may hold at most three texts. The caller owns the returned pointer.
StringGrid* MakeGrid(int layout, std::initializer_list<std::pair<const char*, QStringList>> cells) {
    auto* grid = MakeTradeGrid(layout).release();
    grid->setRowCount(4);
    for (const auto& [column, texts] : cells) {
        for (int row = 0; row < texts.size(); ++row) {
            grid->setCell(grid->columnByName(QLatin1String(column)), row + 1, texts[row]);
        }
    }
    return grid;
}

// Row 2 has the band colour, and row 3 is selected through its order number 103 and takes the
// active row colour. The leading space in the sell text must not stop it from being recognised.
TEST(TradeGridPainting, OrderGridColoursByPageColumnRowAndSelection) {
    std::unique_ptr<StringGrid> grid(MakeGrid(1504, {{"EntrustNo", {"101", "102", "103"}},
                                                     {"Status", {"已撤", "已成", "未知"}},
                                                     {"EntrustBS", {"买入", " 卖出", ""}},
                                                     {"EntrustKP", {"开仓", "平仓", "开仓"}}}));
    StatusColors statusColors;
    const QStringList selection{"103"};
    const struct {
        int page;
        const char* column;
        int row;
        QColor foreground;
        QColor background;
    } cases[] = {
        {0, "Status", 1, QColor(255, 0, 0), kWhite},
        {0, "Status", 2, QColor(0, 128, 0), ColorText::FromBgr(kBandColor)},
        {0, "Status", 3, Qt::black, grid->activeRowColor()},
        {1, "Status", 1, kBase, kWhite}, // tag 1 is the status only on page 0
        {0, "EntrustBS", 1, QColor(128, 0, 0), kWhite},
        {0, "EntrustBS", 2, QColor(0, 128, 0), ColorText::FromBgr(kBandColor)},
        {0, "EntrustBS", 3, kBase, grid->activeRowColor()}, // empty: left alone
        {0, "EntrustKP", 1, Qt::black, kWhite},
        {0, "EntrustNo", 1, kBase, kWhite},
    };
    for (const auto& c : cases) {
        // A fresh style for each case, because the function changes it in place and colours would
        // otherwise carry over.
        GridCellStyle style = Plain();
        GetEntrustCellColor(*grid, c.page, statusColors, &selection,
                            grid->columnByName(QLatin1String(c.column)), c.row, style);
        EXPECT_EQ(style.foreground, c.foreground) << c.page << c.column << c.row;
        EXPECT_EQ(style.background, c.background) << c.page << c.column << c.row;
    }
    // Row 0 is the header and keeps its colour even in a column that has rules for its data rows.
    GridCellStyle header = Plain();
    GetEntrustCellColor(*grid, 0, statusColors, &selection, 1, 0, header);
    EXPECT_EQ(header.foreground, kBase);
}

TEST(TradeGridPainting, TheQueryPageColoursItsOwnStatusColumn) {
    std::unique_ptr<StringGrid> grid(MakeGrid(0, {{"Status", {"未报"}}}));
    StatusColors statusColors;
    GridCellStyle style = Plain();
    // The selection may be null, which means that no row is drawn as selected.
    GetEntrustCellColor(*grid, 1, statusColors, nullptr, grid->columnByName("Status"), 1, style);
    EXPECT_EQ(style.foreground, QColor(0, 0, 255));
}

TEST(TradeGridPainting, PositionGridsShowProfitAndLossInTheAccountsColours) {
    std::unique_ptr<StringGrid> grid(MakeGrid(1503, {{"HoldProfit", {"-12.00", "15.00", ""}},
                                                     {"HoldProfit_F", {" 3.00", "-0.50"}},
                                                     {"ProfitPoint", {"-3", "7"}},
                                                     {"EntrustBS", {"买入", " 卖出"}}}));
    // The two numbers are only markers, different from each other, that show which of the
    // account's colours was chosen; 111 is for profit and 222 for loss.
    const ProfitLossColors colors{111, 222};
    // The sign decides the colour. A leading space is ignored, and an empty profit cell counts as
    // not negative, so it takes the profit colour.
    const struct {
        const char* column;
        int row;
        std::optional<int> bgr; // none: the style's colour stays
    } cases[] = {
        {"HoldProfit", 1, 222},         {"HoldProfit", 2, 111},      {"HoldProfit", 3, 111},
        {"HoldProfit_F", 1, 111},       {"HoldProfit_F", 2, 222},    {"ProfitPoint", 1, 222},
        {"ProfitPoint", 2, 111},        {"EntrustBS", 1, kBuyColor}, {"EntrustBS", 2, kSellColor},
        {"TotalHold", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        GridCellStyle style = Plain();
        GetHoldCellColor(*grid, colors, grid->columnByName(QLatin1String(c.column)), c.row, style);
        EXPECT_EQ(style.foreground, c.bgr ? ColorText::FromBgr(*c.bgr) : kBase)
            << c.column << c.row;
        // Only the band on row 2 changes the background here; these grids are coloured without a
        // selection.
        EXPECT_EQ(style.background, c.row == 2 ? ColorText::FromBgr(kBandColor) : kWhite);
    }
}

// The ratio in row 0 also decides the colour of row 3. Normally red means above 100%, inverted it
// means below, and exactly 100% is black both ways. A text that is no number behaves like a low
// value: black normally, red when inverted.
TEST(TradeGridPainting, FundGridRiskColoursNormalAndInverted) {
    StringGrid grid;
    for (int column = 0; column < 4; ++column) {
        grid.addColumn(GridColumn{});
    }
    grid.setRowCount(7);
    const QColor red(255, 0, 0);
    const struct {
        const char* ratio;
        bool inverted;
        QColor risk;
    } cases[] = {
        {"100.00%", false, Qt::black}, {"100.01%", false, red},   {"99.99%", true, red},
        {"100.00%", true, Qt::black},  {"n/a", false, Qt::black}, {"n/a", true, red},
    };
    for (const auto& c : cases) {
        grid.setCell(1, 0, QString::fromLatin1(c.ratio));
        EXPECT_EQ(FundCellColor(grid, c.inverted, 1, 0), c.risk) << c.ratio << c.inverted;
        EXPECT_EQ(FundCellColor(grid, c.inverted, 1, 3), c.risk) << c.ratio << c.inverted;
        EXPECT_EQ(FundCellColor(grid, c.inverted, 1, 1), ColorText::FromBgr(128));
        EXPECT_EQ(FundCellColor(grid, c.inverted, 1, 2), ColorText::FromBgr(128));
        // An invalid colour tells the caller that the cell has no rule and keeps its usual colour.
        EXPECT_FALSE(FundCellColor(grid, c.inverted, 1, 4).isValid());
        EXPECT_FALSE(FundCellColor(grid, c.inverted, 3, 0).isValid());
    }
}

TEST(TradeGridPainting, FundPairsDrawEachAmountInItsOwnColour) {
    StringGrid grid;
    for (int column = 0; column < 4; ++column) {
        grid.addColumn(GridColumn{});
    }
    grid.setRowCount(7);
    grid.setCell(3, 1, QStringLiteral("-1,200.00/3,400.00"));
    // With red in the lowest byte, 255 is pure red and 16711680 (0xFF0000) is pure blue.
    const ProfitLossColors colors{255, 16711680}; // profit red, loss blue
    QImage image(300, 24, QImage::Format_RGB32);
    // Grey differs from the white expected in the corner later, so that check proves the function
    // paints the background itself.
    image.fill(Qt::gray);
    QPainter painter(&image);
    QFont font = painter.font();
    // Large glyphs have strokes wide enough to contain pixels of the full text colour, which the
    // exact comparisons below rely on.
    font.setPixelSize(16);
    painter.setFont(font);
    ASSERT_TRUE(DrawFundCell(grid, colors, false, painter, QRect(0, 0, 300, 24), 3, 1));
    // False means that nothing was drawn for this cell and the caller has to paint it in the
    // normal way.
    EXPECT_FALSE(DrawFundCell(grid, colors, false, painter, QRect(0, 0, 300, 24), 3, 4));
    EXPECT_FALSE(DrawFundCell(grid, colors, false, painter, QRect(0, 0, 300, 24), 0, 1));
    // The painter must let go of the image before its pixels are read.
    painter.end();

    int firstBlue = -1;
    int lastBlue = -1;
    int firstRed = -1;
    // Scanning column by column makes the first hit of a colour its leftmost one and the last hit
    // its rightmost. The negative first amount must therefore end, in blue, before the positive
    // second one begins in red.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == QColor(0, 0, 255)) {
                firstBlue = firstBlue < 0 ? x : firstBlue;
                lastBlue = x;
            } else if (pixel == QColor(255, 0, 0) && firstRed < 0) {
                firstRed = x;
            }
        }
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    ASSERT_GE(firstBlue, 0);
    ASSERT_GE(firstRed, 0);
    EXPECT_LT(lastBlue, firstRed);
}

TEST(TradeGridPainting, TheSortArrowPointsByDirection) {
    const QRect cell(0, 0, 100, 20);
    const QColor grey = ColorText::FromBgr(8421504);
    const auto draw = [&cell](int direction) {
        // The black ground is neither the grey nor the white of the arrow's edges, so both can be
        // told from untouched pixels.
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        DrawSortArrow(painter, cell, QString(), direction);
        return image;
    };
    // With no text the arrow stands at x = 50 + 7; its flat side is at m - 6 or m + 2.
    const int x = 57;
    // The middle of the cell's height of 20. The flat side is thus at y = 4 for direction 1 and at
    // y = 12 for direction 2.
    const int m = 10;
    const QImage none = draw(0);
    // Direction 0 means unsorted: the point where the flat side of a direction 1 arrow would lie
    // stays black.
    EXPECT_EQ(none.pixelColor(x, m - 6), QColor(Qt::black));
    const QImage down = draw(1);
    // Grey top and left edge, white right edge.
    EXPECT_EQ(down.pixelColor(x - 4, m - 6), grey);
    EXPECT_EQ(down.pixelColor(x, m - 6), grey);
    EXPECT_EQ(down.pixelColor(x - 2, m - 2), grey);
    EXPECT_EQ(down.pixelColor(x + 2, m - 2), QColor(Qt::white));
    // Grey left edge, white bottom and right edge.
    const QImage up = draw(2);
    EXPECT_EQ(up.pixelColor(x - 2, m - 2), grey);
    EXPECT_EQ(up.pixelColor(x, m + 2), QColor(Qt::white));
    EXPECT_EQ(up.pixelColor(x + 2, m - 2), QColor(Qt::white));
    // At y = 3, above the tip, nothing may be drawn.
    EXPECT_EQ(up.pixelColor(x, m - 7), QColor(Qt::black));
}

} // namespace
