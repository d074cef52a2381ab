/*
 * Feeds hand-made quotes into a TRCPriceGrid and real StringGrid widgets, then reads back cell
 * texts, flash stamps and cell colours. A quote finds its row through CodeList, where entry n
 * belongs to grid row n + 1 because row 0 is the header, so list and grid must be filled in the
 * same order before an update. Colours are asked for afterwards and depend on what was written, on
 * the stamps and the current tick, and on the palette. A second fixture builds whole exchange
 * pages from a margin file in a temporary folder.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "GbkText.h"
#include "GridCellStyle.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "StringGrid.h"
#include "TRCPriceGrid.h"

namespace {

// Builds a quote whose fields agree with one another: last 4100 against the default 4000 gives
// Direction 100, bid 4099 and ask 4101, and 120 against 100 makes a holding change of 20. Fields
// not set here, such as the high price, stay zero, which the tests use as the case of a missing
// price.
THqData PriceGridQuote(const char* code, double last, double preSettle = 4000) {
    THqData quote{};
    // The length is cut to the size of ContractCode, so a long code cannot run into the next
    // field. No terminator is copied; a shorter code ends at the zeros left by the value
    // initialisation.
    std::memcpy(quote.ContractCode, code, std::min(std::strlen(code), sizeof quote.ContractCode));
    quote.CurrentPrice = last;
    quote.PreSquarePrice = preSettle;
    quote.Direction = last - preSettle;
    quote.BuyPrice1 = last - 1;
    quote.BuyAmount1 = 3;
    quote.SellPrice1 = last + 1;
    quote.SellAmount1 = 4;
    quote.UnRealAmount = 120;
    quote.PreUnRealAmount = 100;
    std::memcpy(quote.ExchType, "F2", 2);
    return quote;
}

void Write(TRCPriceGrid& prices, int list, StringGrid& grid, const THqData& quote) {
    prices.UpdateQuoteRow(list, grid, &quote);
}

class PriceGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The columns come first, because columnByTag(0) below can find the code column only once
        // they exist.
        TRCPriceGrid::BuildQuoteColumns(grid);
        grid.setDefaultRowHeight(20);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Room for 20 rows of 20 pixels besides the header and the frame, with the horizontal
        // scroll bar off so that it takes no height. About half of the 40 codes therefore lie
        // below the view, which the visibility tests rely on.
        grid.resize(600, 20 * 20 + grid.horizontalHeader()->height() + 2 * grid.frameWidth());
        grid.beginUpdate();
        grid.setRowCount(41);
        const int code = grid.columnByTag(0);
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
            // Entry i - 1 of the list and row i of the grid get the same code, for example "c05"
            // at index 4 and in row 5. An update is looked up in the list and written to the grid,
            // so the two must not drift apart.
            prices->CodeList[2] << name;
            grid.setCell(code, i, name);
        }
        grid.endUpdate();
        grid.show();
    }

    QString Cell(const char* column, int row) {
        return grid.cell(grid.columnByName(QString::fromLatin1(column)), row);
    }

    ScopedService<ClockService, ManualClock> clock;
    std::unique_ptr<TRCPriceGrid> prices = std::make_unique<TRCPriceGrid>();
    StringGrid grid;
};

TEST(TRCPriceGridText, FormsOfPricesVolumesAndRatios) {
    // Zero and a value too small to show both become the dash, other prices have at most three
    // decimals without trailing zeros: 0.12345 is cut to "0.123", 2.0005 goes up to "2.001", and
    // 4100 has no point at all.
    const struct {
        double price;
        const char* text;
    } prices[] = {{0, "-"},           {0.000001, "-"},    {4100, "4100"},   {4100.5, "4100.5"},
                  {0.12345, "0.123"}, {-12.25, "-12.25"}, {2.0005, "2.001"}};
    for (const auto& p : prices)
        EXPECT_EQ(TRCPriceGrid::FormatQuotePrice(p.price), QString::fromLatin1(p.text)) << p.price;
    EXPECT_EQ(TRCPriceGrid::FormatQuoteVolume(0), "-");
    EXPECT_EQ(TRCPriceGrid::FormatQuoteVolume(-7), "-7");
    // A zero base has two outcomes: nothing over nothing is a ratio of "0.00%", while 5 over 0 has
    // no value and gives the dash. With a base the result is a percentage, 50 / 4000 = 1.25%.
    EXPECT_EQ(TRCPriceGrid::FormatRatio(0, 0), "0.00%");
    EXPECT_EQ(TRCPriceGrid::FormatRatio(5, 0), "-");
    EXPECT_EQ(TRCPriceGrid::FormatRatio(50, 4000), "1.25%");
    EXPECT_EQ(TRCPriceGrid::FormatRatio(-40, 4000), "-1.00%");
}

TEST(TRCPriceGridColumns, DesignedOrderOfTheQuoteAndCombinationPages) {
    StringGrid quotes;
    TRCPriceGrid::BuildQuoteColumns(quotes);
    ASSERT_EQ(quotes.columnCount(), 37);
    // Position and tag agree up to column 15 and part from there on: column 16 carries tag 32, and
    // tag 34 stands last at position 36. Code that needs a certain field must therefore look it up
    // by tag or name and not use the tag as a position.
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 35, 36};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(quotes.column(i).tag, order[i]) << i;
    EXPECT_EQ(quotes.column(36).tag, 34);
    EXPECT_EQ(quotes.headerText(0), QString::fromUtf8("合约代码"));

    StringGrid arbit;
    TRCPriceGrid::BuildArbitColumns(arbit);
    ASSERT_EQ(arbit.columnCount(), 25);
    EXPECT_EQ(arbit.column(3).name, "LastPrice");
    EXPECT_EQ(arbit.column(24).tag, 24);
}

TEST_F(PriceGridTest, QuotesFillOnlyRowsNotBelowTheVisibleRows) {
    // With the first row at 1 and 20 rows in view this is row 20. The check that it stays under 30
    // makes sure "c30" is really out of sight, as the next step would otherwise prove nothing.
    const int lastShown = grid.topRow() + grid.visibleRowCount() - 1;
    ASSERT_LT(lastShown, 30);
    Write(*prices, 2, grid, PriceGridQuote("c30", 4100));
    for (int row = 1; row <= 40; ++row)
        EXPECT_TRUE(Cell("CurrentPrice", row).isEmpty()) << row;

    // Row 5 is in view, so the quote is written. The derived cells follow from 4100 against 4000:
    // a change of 100, which is 2.50% of 4000, and 120 - 100 = 20 for the holding.
    Write(*prices, 2, grid, PriceGridQuote("c05", 4100));
    EXPECT_EQ(Cell("CurrentPrice", 5), "4100");
    EXPECT_EQ(Cell("BuyPrice1", 5), "4099");
    EXPECT_EQ(Cell("SellAmount1", 5), "4");
    EXPECT_EQ(Cell("Direction", 5), "100");
    EXPECT_EQ(Cell("DirectionRange", 5), "2.50%");
    EXPECT_EQ(Cell("HoldChange", 5), "20");
    EXPECT_EQ(Cell("ExchType", 5), "F2");

    // The arguments are column, then row. Making row 40 current scrolls the view to the end, so
    // row 30 is no longer below the last visible row and the quote dropped before is now accepted.
    grid.setCurrentCell(0, 40);
    Write(*prices, 2, grid, PriceGridQuote("c30", 4100));
    EXPECT_EQ(Cell("CurrentPrice", 30), "4100") << "after scrolling the row is written";
    Write(*prices, 2, grid, PriceGridQuote("c05", 4200));
    EXPECT_EQ(Cell("CurrentPrice", 5), "4200") << "rows above the view are still written";
}

TEST_F(PriceGridTest, CodesAreWholeEntries) {
    // "c0" is the beginning of "c01" to "c09", and "c051" begins with "c05". A search by prefix or
    // by part of the text would write a row here; only a comparison of whole entries leaves the
    // column empty.
    Write(*prices, 2, grid, PriceGridQuote("c0", 4100));
    Write(*prices, 2, grid, PriceGridQuote("c051", 4100));
    for (int row = 1; row <= 20; ++row)
        EXPECT_TRUE(Cell("CurrentPrice", row).isEmpty()) << row;
    prices->UpdateQuoteRow(2, grid, nullptr);
    // "c05" does exist in list 2, so a lookup that ignored or corrected the list number would fill
    // row 5. A null quote and the numbers 7 and -1 have to leave the grid as it was.
    Write(*prices, 7, grid, PriceGridQuote("c05", 4100));
    Write(*prices, -1, grid, PriceGridQuote("c05", 4100));
    EXPECT_TRUE(Cell("CurrentPrice", 5).isEmpty());
}

TEST_F(PriceGridTest, ZeroPreSettleShowsNoChange) {
    // The quote itself carries a Direction of 4100 - 0 = 4100. Without a previous settlement that
    // figure is no change of price, so both cells show the dash instead of the number.
    Write(*prices, 2, grid, PriceGridQuote("c01", 4100, 0));
    EXPECT_EQ(Cell("Direction", 1), "-");
    EXPECT_EQ(Cell("DirectionRange", 1), "-");
}

TEST_F(PriceGridTest, ChangedCellsFlashUntilTheShowTimeHasPassedAcrossTheTickWrap) {
    prices->UseHQFlash = true;
    prices->SetCurrentTable(2);
    const int column = grid.columnByName("CurrentPrice");
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    // The second start lies 256 ticks before the 32-bit counter wraps. Adding 500 gives 244, so a
    // plain comparison of tick values would see time running backwards, while an unsigned
    // difference still yields 500.
    for (const std::uint32_t start : {1000u, 0xFFFFFF00u}) {
        SCOPED_TRACE(start);
        clock->setTickCount(start);
        // The price has to differ between the two rounds, since only a changed text sets a stamp:
        // 1000 % 7 is 6 and gives 4007, 0xFFFFFF00 % 7 is 0 and gives 4001.
        Write(*prices, 2, grid, PriceGridQuote("c03", 4000 + start % 7 + 1));
        EXPECT_EQ(prices->Stamp(2, 3, 2), start);

        GridCellStyle style;
        prices->SetCurrentTick(start + 10);
        prices->GetQuoteCellColor(grid, column, 3, style);
        EXPECT_EQ(style.background, highlight);

        GridCellStyle later;
        // Asking for the colour is not a pure read: once the show time has passed, the call also
        // resets the stamp to 0, as the check below shows. The background must be asked for before
        // the stamp is examined.
        prices->SetCurrentTick(start + 500);
        prices->GetQuoteCellColor(grid, column, 3, later);
        EXPECT_NE(later.background, highlight);
        EXPECT_EQ(prices->Stamp(2, 3, 2), 0u) << "an expired stamp ends";
    }

    clock->setTickCount(5000);
    Write(*prices, 2, grid, PriceGridQuote("c04", 4100));
    // The second write of 4100 comes 1000 ticks later with the same text. The stamp staying at
    // 5000 shows that it marks the last change and not the last quote received.
    clock->setTickCount(6000);
    Write(*prices, 2, grid, PriceGridQuote("c04", 4100));
    EXPECT_EQ(prices->Stamp(2, 4, 2), 5000u) << "an unchanged text starts no flash";
}

TEST_F(PriceGridTest, StampsStayInsideTheirTable) {
    prices->UseHQFlash = true;
    prices->SetCurrentTable(2);
    // One index at a time is out of range: the row, the column, then the list above and below its
    // bounds. Reading answers 0, the same value as a cell that does not flash, so callers need no
    // check of their own.
    EXPECT_EQ(prices->Stamp(2, 1000, 2), 0u);
    EXPECT_EQ(prices->Stamp(2, 3, 41), 0u);
    EXPECT_EQ(prices->Stamp(6, 3, 2), 0u);
    EXPECT_EQ(prices->Stamp(-1, 3, 2), 0u);

    // A page of 1200 rows: rows from 1000 on are written but never stamped.
    grid.beginUpdate();
    grid.setRowCount(1201);
    prices->CodeList[2].clear();
    for (int i = 1; i <= 1200; ++i)
        prices->CodeList[2] << QStringLiteral("k%1").arg(i);
    grid.endUpdate();
    // Row 1200 must be scrolled into view first, or the update would be dropped for being below
    // the visible rows and the missing stamp would show nothing.
    grid.setCurrentCell(0, 1200);
    clock->setTickCount(77);
    Write(*prices, 2, grid, PriceGridQuote("k1200", 4100));
    EXPECT_EQ(Cell("CurrentPrice", 1200), "4100");
    GridCellStyle style;
    prices->GetQuoteCellColor(grid, grid.columnByName("CurrentPrice"), 1200, style);
    EXPECT_NE(style.background, QGuiApplication::palette().color(QPalette::Highlight));
}

TEST_F(PriceGridTest, FontColoursBySignAgainstThePreSettlement) {
    Write(*prices, 2, grid, PriceGridQuote("c01", 4100));
    Write(*prices, 2, grid, PriceGridQuote("c02", 4000));
    // Against the settlement of 4000 the rows stand for the three signs: row 1 at +100, row 2 at 0
    // and row 3 at -100. HighPrice was left zero, so it stands for a price without a value.
    Write(*prices, 2, grid, PriceGridQuote("c03", 3900));
    const struct {
        int row;
        const char* column;
        QColor colour;
    } cases[] = {
        {1, "CurrentPrice", TRCPriceGrid::RiseColor()},
        {2, "CurrentPrice", TRCPriceGrid::EvenColor()},
        {3, "CurrentPrice", TRCPriceGrid::FallColor()},
        {3, "Direction", TRCPriceGrid::FallColor()},
        {1, "DirectionRange", TRCPriceGrid::RiseColor()},
        {1, "HighPrice", TRCPriceGrid::NoValueColor()},
        {1, "HoldChange", TRCPriceGrid::RiseColor()},
    };
    // Drawn on the quote pages' black ground, away from the selected row.
    ASSERT_GT(grid.rowCount(), 4);
    grid.setCurrentCell(0, grid.rowCount() - 1);
    QPalette ground = grid.palette();
    ground.setColor(QPalette::Base, Qt::black);
    grid.setPalette(ground);
    for (const auto& c : cases) {
        GridCellStyle style;
        prices->GetQuoteCellColor(grid, grid.columnByName(QString::fromLatin1(c.column)), c.row,
                                  style);
        EXPECT_EQ(style.foreground, c.colour) << c.column << " row " << c.row;
    }

    // A grid style with light rows: the unchanged and the missing price stay readable,
    // rise and fall keep their colours.
    ground.setColor(QPalette::Base, Qt::white);
    grid.setPalette(ground);
    // Starts from a fresh style on each call, so that colours left by an earlier cell cannot pass
    // for the answer of this one.
    const auto shownOn = [&](const char* column, int row) {
        GridCellStyle style;
        prices->GetQuoteCellColor(grid, grid.columnByName(QString::fromLatin1(column)), row, style);
        return style;
    };
    for (const auto& [column, row] : {std::pair{"CurrentPrice", 2}, std::pair{"HighPrice", 1}}) {
        const GridCellStyle style = shownOn(column, row);
        // Lightness runs from 0 to 255. The distance is checked instead of fixed colours, because
        // the readable replacement may depend on the ground it is drawn on.
        EXPECT_GT(std::abs(style.foreground.lightness() - style.background.lightness()), 100)
            << column << " " << style.foreground.name().toStdString() << " on "
            << style.background.name().toStdString();
    }
    EXPECT_EQ(shownOn("CurrentPrice", 1).foreground, TRCPriceGrid::RiseColor());
    EXPECT_EQ(shownOn("CurrentPrice", 3).foreground, TRCPriceGrid::FallColor());

    // The selected row is light on the black ground too.
    ground.setColor(QPalette::Base, Qt::black);
    grid.setPalette(ground);
    grid.setCurrentCell(0, 2);
    const GridCellStyle selected = shownOn("CurrentPrice", 2);
    EXPECT_GT(std::abs(selected.foreground.lightness() - selected.background.lightness()), 100);
}

TEST(TRCPriceGridArbit, CombinationRowKeepsThePreviousPricesForTheirColours) {
    ScopedService<ClockService, ManualClock> clock;
    auto prices = std::make_unique<TRCPriceGrid>();
    StringGrid grid;
    TRCPriceGrid::BuildArbitColumns(grid);
    grid.setDefaultRowHeight(20);
    // Three rows of height for five codes. The guard below makes sure that row 5 is out of view,
    // so "a1105&a115" can show that combination rows are skipped under the visible part as quote
    // rows are.
    grid.resize(900, 20 * 3 + grid.horizontalHeader()->height() + 2 * grid.frameWidth());
    grid.setRowCount(6);
    for (int i = 1; i <= 5; ++i)
        prices->CodeList[TRCPriceGrid::ArbitList] << QStringLiteral("a1105&a11%1").arg(i);
    grid.show();
    ASSERT_LT(grid.topRow() + grid.visibleRowCount(), 6);
    prices->UseHQFlash = true;

    TArbitHqData quote{};
    // Ten characters are the whole code, and the copy brings no terminator; the zeroed structure
    // supplies the end.
    std::memcpy(quote.ArbitCode, "a1105&a115", 10);
    quote.BuyPrice = 50;
    prices->UpdateArbitRow(grid, &quote, 12.5);
    for (int row = 1; row <= 5; ++row)
        EXPECT_TRUE(grid.cell(grid.columnByName("BuyPrice"), row).isEmpty()) << row;

    std::memcpy(quote.ArbitCode, "a1105&a111", 10);
    clock->setTickCount(900);
    prices->UpdateArbitRow(grid, &quote, 12.5);
    // The second update is the one that matters: BuyPrice goes from 50 to 40, the old text moves
    // into BuyPrice_Last, and the colour of the bid comes out as a fall because 40 is below 50.
    // With a single update there would be no earlier price to compare with.
    quote.BuyPrice = 40;
    quote.BuyAmount = 3;
    prices->UpdateArbitRow(grid, &quote, 12.5);
    EXPECT_EQ(grid.cell(grid.columnByName("BuyPrice"), 1), "40");
    EXPECT_EQ(grid.cell(grid.columnByName("BuyPrice_Last"), 1), "50");
    EXPECT_EQ(grid.cell(grid.columnByName("BuyAmount"), 1), "3");
    EXPECT_EQ(grid.cell(grid.columnByName("LastPrice"), 1), "12.5");
    EXPECT_EQ(grid.cell(grid.columnByName("HighPrice"), 1), "-");
    EXPECT_EQ(prices->Stamp(TRCPriceGrid::ArbitList, 1, 3), 900u);

    const struct {
        const char* column;
        QColor colour;
    } cases[] = {{"BuyPrice", TRCPriceGrid::FallColor()},
                 {"LastPrice", TRCPriceGrid::RiseColor()},
                 {"HighPrice", TRCPriceGrid::NoValueColor()}};
    for (const auto& c : cases) {
        GridCellStyle style;
        prices->GetArbitCellColor(grid, grid.columnByName(QString::fromLatin1(c.column)), 1, style);
        EXPECT_EQ(style.foreground, c.colour) << c.column;
    }
}

// Writes a small margin file in GBK for the page loader. One line belongs to exchange F1 and must
// be filtered out of the F2 page, and "a11" is the beginning of "a1105", so that matching by part
// of a code would be noticed.
class ExchangePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        TRCPriceGrid::BuildQuoteColumns(grid);
        QFile margin(dir.filePath("BailInfo.csv"));
        ASSERT_TRUE(margin.open(QIODevice::WriteOnly));
        margin.write(GbkText::fromQString(QString::fromUtf8("F2,a1105,豆一1105,0.1\r\n"
                                                            "F1,SR109,白糖109,0.1\r\n"
                                                            "F2,a11,豆一短,0.1\r\n"
                                                            "F2,m1109,豆粕1109,0.1\r\n")));
    }

    QStringList Codes() {
        QStringList codes;
        for (int row = 1; row < grid.rowCount(); ++row)
            codes << grid.cell(grid.columnByTag(0), row);
        return codes;
    }

    QTemporaryDir dir;
    std::unique_ptr<TRCPriceGrid> prices = std::make_unique<TRCPriceGrid>();
    StringGrid grid;
};

TEST_F(ExchangePageTest, WithoutSelectionEveryContractOfTheExchangeInFileOrder) {
    // Page 2 takes the F2 lines in the order of the file. With an empty selection path no
    // selection is applied and none is created, which the listing of the folder confirms; prices
    // start as the dash.
    prices->LoadExchangePage(grid, 2, dir.filePath("BailInfo.csv"), {}, false);
    EXPECT_EQ(prices->CodeList[2], QStringList({"a1105", "a11", "m1109"}));
    EXPECT_EQ(Codes(), QStringList({"a1105", "a11", "m1109"}));
    EXPECT_EQ(grid.cell(grid.columnByTag(1), 1), QString::fromUtf8("豆一1105"));
    EXPECT_EQ(grid.cell(grid.columnByTag(2), 1), "-");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"BailInfo.csv"}));
}

TEST_F(ExchangePageTest, SelectionFileIsCreatedThenKeepsWholeCodesOnly) {
    const QString selection = dir.filePath("SelectDLExchPriceCode.ini");
    // The selection file does not exist yet, so the load writes one with a line of code, name and
    // exchange for each contract on the page. The English flag changes the name shown in the grid,
    // not the name written to the file.
    prices->LoadExchangePage(grid, 2, dir.filePath("BailInfo.csv"), selection, true);
    QFile created(selection);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(GbkText::toQString(created.readAll().toStdString()),
              QString::fromUtf8("a1105|豆一1105|F2\r\na11|豆一短|F2\r\nm1109|豆粕1109|F2\r\n"));
    EXPECT_EQ(grid.cell(grid.columnByTag(1), 1), "a1105") << "English shows the code as name";
    created.close();

    QFile chosen(selection);
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // "a110" is the start of "a1105" and "1109" the end of "m1109"; neither is a whole code, so
    // just "m1109" remains. The list also held three codes from the first load, which shows that
    // loading replaces it instead of adding to it.
    chosen.write("m1109|x|F2\r\na110|y|F2\r\n1109|z|F2\r\n");
    chosen.close();
    prices->LoadExchangePage(grid, 2, dir.filePath("BailInfo.csv"), selection, false);
    EXPECT_EQ(prices->CodeList[2], QStringList({"m1109"}));
}

TEST_F(ExchangePageTest, MissingMarginFileGivesAnEmptyPage) {
    prices->LoadExchangePage(grid, 3, dir.filePath("none.csv"), {}, false);
    EXPECT_TRUE(prices->CodeList[3].isEmpty());
    // An empty page still keeps one blank row under the header, so the row count is 2 and not 1.
    // Code that counts contracts must use CodeList, not the rows.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), "");
}

} // namespace
