/*
 * Feeds a price frame through its different inputs and reads the result back as the texts of a
 * 13-row table: five asks, five bids, last, open and previous settlement. The contract set with
 * SetCode is the shared state: quotes, level-one prices and check answers for another code leave
 * the table as it was, while a new code empties it. Grid rows are the exception, being copied
 * whatever code they carry. Order prices, colours and clicks are then checked against the same
 * rows.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <QLineEdit>
#include <gtest/gtest.h>

#include "ILevelPriceFrameHost.h"
#include "MainLevelPriceFrame.h"
#include "StringGrid.h"
#include "TArbitHqData.h"
#include "TFrameLevelPrice.h"
#include "THqData.h"

namespace {

// Makes a quote whose numbers tell the levels apart. The best bid and ask have fields of their
// own, so BuyLevels[0] and SellLevels[0] hold the second level: 3059 with 20 lots and 3062 with
// 30. The copy is cut at the field's size and brings no terminator; for a shorter code the zeroed
// struct supplies it.
THqData Book(const char* code) {
    THqData quote{};
    std::memcpy(quote.ContractCode, code, std::min(std::strlen(code), sizeof quote.ContractCode));
    quote.PreSquarePrice = 3050;
    quote.OpenPrice = 3055.5;
    quote.CurrentPrice = 3060.25;
    quote.BuyPrice1 = 3060;
    quote.BuyAmount1 = 12;
    quote.SellPrice1 = 3061;
    quote.SellAmount1 = 7;
    for (int level = 0; level < 4; ++level) {
        quote.BuyLevels[level] = {3059.0 - level, 20 + level};
        quote.SellLevels[level] = {3062.0 + level, 30 + level};
    }
    quote.UpLimitPrice = 3200;
    quote.DownLimitPrice = 2900;
    return quote;
}

std::vector<QString> Column(const TFrameLevelPrice& frame, int column) {
    std::vector<QString> texts;
    for (int row = 0; row <= TFrameLevelPrice::PreSquareRow; ++row) {
        texts.push_back(frame.Cell(column, row));
    }
    return texts;
}

struct RecordingFrameHost : ILevelPriceFrameHost {
    void LevelPriceCellClicked(TFrameLevelPrice& frame, int row) override {
        clicks.push_back(row);
        (void)frame;
    }
    std::vector<int> clicks;
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        frame.Initialize();
        frame.SetCode(QStringLiteral("m2501"));
    }
    MainLevelPriceFrame frame;
};

TEST_F(FrameTest, StartsLabelledAndEmpty) {
    EXPECT_EQ(Column(frame, 0),
              (std::vector<QString>{"卖5", "卖4", "卖3", "卖2", "卖1", "买1", "买2", "买3", "买4",
                                    "买5", "最新", "开盘", "昨结"}));
    EXPECT_EQ(Column(frame, 1), std::vector<QString>(13, QStringLiteral("-")));
    EXPECT_EQ(frame.CurrentCode(), QStringLiteral("m2501"));
    EXPECT_EQ(frame.edtCode->text(), QStringLiteral("m2501"));
    EXPECT_NE(frame.findChild<StringGrid*>(QStringLiteral("AdvGrid_LevelPrice")), nullptr);
}

TEST_F(FrameTest, QuoteFillsTheWholeBook) {
    const THqData quote = Book("m2501");
    frame.ShowQuote(quote);
    // Asks run downwards to the best one, so row 0 shows SellLevels[3], 3062 + 3 = 3065, and the
    // last bid row shows BuyLevels[3], 3059 - 3 = 3056. The bottom three rows have no volume and
    // stay empty instead of showing a dash.
    EXPECT_EQ(Column(frame, 1),
              (std::vector<QString>{"3065", "3064", "3063", "3062", "3061", "3060", "3059", "3058",
                                    "3057", "3056", "3060.25", "3055.5", "3050"}));
    EXPECT_EQ(Column(frame, 2), (std::vector<QString>{"33", "32", "31", "30", "7", "12", "20", "21",
                                                      "22", "23", "", "", ""}));
    EXPECT_EQ(frame.UpLimit(), 3200);
    EXPECT_EQ(frame.DownLimit(), 2900);
}

TEST_F(FrameTest, ZeroPricesAndVolumesShowDashAndOtherContractsAreIgnored) {
    THqData quote = Book("m2501");
    quote.BuyPrice1 = 0;
    quote.SellAmount1 = 0;
    quote.CurrentPrice = 1.23456;
    frame.ShowQuote(quote);
    // Each cell is judged by its own number: the bid price of 0 becomes a dash while its 12 lots
    // remain. 1.23456 is rounded to three decimals.
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::BidRow1), QStringLiteral("-"));
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::BidRow1), QStringLiteral("12"));
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::AskRow1), QStringLiteral("-"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::LastRow), QStringLiteral("1.235"));

    const auto before = Column(frame, 1);
    frame.ShowQuote(Book("y2501"));
    EXPECT_EQ(Column(frame, 1), before);
}

TEST_F(FrameTest, NewContractClearsAndTheSameKeepsTheBook) {
    frame.ShowQuote(Book("m2501"));
    // Setting the same code again must not wipe the book; a different one clears prices and
    // limits, so that no old price stands under a new contract.
    frame.SetCode(QStringLiteral("m2501"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("3061"));
    frame.SetCode(QStringLiteral("y2501"));
    EXPECT_EQ(Column(frame, 1), std::vector<QString>(13, QStringLiteral("-")));
    EXPECT_EQ(frame.UpLimit(), 0);
}

TEST_F(FrameTest, CombinationQuoteAndRowsShowOnlyTheBestLevels) {
    frame.ShowQuote(Book("m2501"));
    TArbitHqData spread{};
    // The 14 bytes are the characters of the code without its terminator; spread was zeroed
    // before.
    std::memcpy(spread.ArbitCode, "SP m2501&m2505", 14);
    frame.SetCode(QStringLiteral("SP m2501&m2505"));
    frame.ShowQuote(Book("m2501")); // a single-leg push is not the frame's contract
    spread.BuyPrice = -12;
    spread.BuyAmount = 5;
    spread.SellPrice = -10;
    spread.SellAmount = 6;
    frame.ShowCombinationQuote(spread);
    // A spread can trade below zero, so -12 and -10 are shown as prices and not as dashes. The
    // other rows must hold nothing of the m2501 book shown before the code changed.
    std::vector<QString> expected(13, QStringLiteral("-"));
    expected[TFrameLevelPrice::AskRow1] = QStringLiteral("-10");
    expected[TFrameLevelPrice::BidRow1] = QStringLiteral("-12");
    EXPECT_EQ(Column(frame, 1), expected);

    // The texts go in as ask price, ask lots, bid price, bid lots.
    frame.ShowLevelOnePrices(QStringLiteral("SP m2501&m2505"), "-9", "4", "-11", "3");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("-9"));
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::AskRow1), QStringLiteral("4"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::BidRow1), QStringLiteral("-11"));
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::BidRow1), QStringLiteral("3"));
    frame.ShowLevelOnePrices(QStringLiteral("other"), "1", "1", "1", "1");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("-9"));
}

TEST_F(FrameTest, GridRowIsCopiedAsShownWithoutTakingItsCode) {
    StringGrid grid;
    grid.setObjectName(QStringLiteral("AdvGridPrice_DL"));
    const char* names[] = {"Code",         "BuyPrice1",     "BuyAmount1", "SellPrice1",
                           "SellAmount1",  "CurrentPrice",  "OpenPrice",  "PreSquarePrice",
                           "UpLimitPrice", "DownLimitPrice"};
    const char* cells[] = {"y2501", "7000", "3", "-", "-", "7001", "6990", "6980", "7300", "6700"};
    for (const char* name : names) {
        GridColumn column;
        column.name = QString::fromLatin1(name);
        grid.addColumn(column);
    }
    for (int column = 0; column < 10; ++column) {
        grid.setCell(column, 1, QString::fromLatin1(cells[column]));
    }
    // Row 1 is the first below the header. Texts are taken as they stand, dash included, while the
    // two limits are turned into numbers.
    frame.LoadFromGridRow(grid, 1);
    EXPECT_EQ(frame.CurrentCode(), QStringLiteral("m2501"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::BidRow1), QStringLiteral("7000"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("-"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::LastRow), QStringLiteral("7001"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::PreSquareRow), QStringLiteral("6980"));
    EXPECT_EQ(frame.UpLimit(), 7300);
    EXPECT_EQ(frame.DownLimit(), 6700);

    // The qualified name calls the base class version past the derived one; RowCode::Take makes it
    // adopt y2501 as the frame's contract.
    frame.TFrameLevelPrice::LoadFromGridRow(grid, 1, TFrameLevelPrice::RowCode::Take);
    EXPECT_EQ(frame.CurrentCode(), QStringLiteral("y2501"));
}

TEST_F(FrameTest, CheckAnswerFillsBestLevelsOnlyForItsContract) {
    // The first text lands in the best ask price, the third in the open price and the fifth in the
    // best bid's lots.
    frame.ShowCheckAnswer(QStringLiteral("m2501"), "3061", "3050", "3055", "3060", "12", "3060",
                          "7");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("3061"));
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::BidRow1), QStringLiteral("12"));
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::OpenRow), QStringLiteral("3055"));
    frame.ShowCheckAnswer(QStringLiteral("y2501"), "1", "1", "1", "1", "1", "1", "1");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1), QStringLiteral("3061"));
}

TEST_F(FrameTest, LastPriceColourAgainstThePreviousSettlement) {
    EXPECT_FALSE(frame.CellFontColor(1, TFrameLevelPrice::LastRow).isValid()); // "-"
    struct Case {
        double last;
        QColor colour;
    } cases[] = {{3051, Qt::red}, {3050, Qt::white}, {3049, Qt::green}};
    // The previous settlement is 3050, so 3051 is red, 3049 green and an equal price white. The
    // volume cell of that row has no text but takes the same colour; the best bid gets an invalid
    // colour, meaning none of its own.
    for (const Case& c : cases) {
        THqData quote = Book("m2501");
        quote.CurrentPrice = c.last;
        frame.ShowQuote(quote);
        EXPECT_EQ(frame.CellFontColor(1, TFrameLevelPrice::LastRow), c.colour) << c.last;
        EXPECT_EQ(frame.CellFontColor(2, TFrameLevelPrice::LastRow), c.colour) << c.last;
        EXPECT_FALSE(frame.CellFontColor(1, TFrameLevelPrice::BidRow1).isValid());
    }
}

TEST_F(FrameTest, PriceForOrderFallsBackToTheLastPrice) {
    THqData quote = Book("m2501");
    quote.SellPrice1 = 0;
    frame.ShowQuote(quote);
    EXPECT_EQ(frame.PriceForOrder(TFrameLevelPrice::BidRow1), QStringLiteral("3060"));
    // The ask is 0 and shows a dash, so the last price 3060.25 takes its place. After the change
    // of contract that is a dash too, and the result is 0.
    EXPECT_EQ(frame.PriceForOrder(TFrameLevelPrice::AskRow1), QStringLiteral("3060.25"));
    frame.SetCode(QStringLiteral("y2501"));
    EXPECT_EQ(frame.PriceForOrder(TFrameLevelPrice::AskRow1), QStringLiteral("0"));
}

TEST_F(FrameTest, ClicksReachTheHostInFrameRows) {
    RecordingFrameHost host;
    frame.SetHost(&host);
    // The grid has a header row, so frame row BidRow1 is grid row BidRow1 + 1; the host must get
    // the number without the header.
    emit frame.AdvGrid_LevelPrice->clickCell(1, 1 + TFrameLevelPrice::BidRow1);
    EXPECT_EQ(host.clicks, std::vector<int>{TFrameLevelPrice::BidRow1});
}

} // namespace
