/*
 * Drives the quote pages through real tab, scroll, mouse and paint events and checks what the user
 * sees and what the host is asked for. The fixture builds QuotePages over a tab widget, a price
 * grid, a quote cache and a RecordingHost, with each grid fixed at two visible rows so that
 * scrolling alone decides which codes are in view. Quotes go in through QuoteArrived and reach the
 * cells at the next DrainQuotes; the resulting subscriptions come out of host.Take, which also
 * empties the record. Tests therefore load the lists, show a page and discard or check the
 * requests before the step they are about.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "GbkText.h"
#include "GridCellStyle.h"
#include "ManualClock.h"
#include "PaintRegions.h"
#include "QuotePages.h"
#include "ScopedService.h"
#include "SettingsFolders.h"
#include "StringGrid.h"
#include "StringGridModel.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"

namespace {

using Codes = std::vector<std::string>;

// The main window as the quote pages see it: every request recorded in order.
class RecordingHost : public IQuotePushLink, public IQuotePagesSettings, public IQuotePagesWindow {
public:
    // The defaulted comparison covers all three fields, so comparing two request lists checks
    // kind, push type, codes and order at once. Snapshot requests have no push type and are
    // recorded with 0.
    struct Request {
        std::string what; // "sub", "unsub", "snap", "arbitsnap"
        int pushType = 0;
        Codes codes;
        bool operator==(const Request&) const = default;
    };

    // Only reports the flag. The methods below record requests even while pushUp is false, so a
    // test that takes the link down has to discard them itself.
    bool IsPushLinkUp() const override { return pushUp; }
    void SubscribeQuoteCodes(const Codes& codes, int pushType) override {
        requests.push_back({"sub", pushType, codes});
    }
    void UnsubscribeQuoteCodes(const Codes& codes, int pushType) override {
        requests.push_back({"unsub", pushType, codes});
    }
    void QueryQuoteSnapshots(const Codes& codes) override {
        requests.push_back({"snap", 0, codes});
    }
    void QueryArbitQuoteSnapshots(const Codes& ids) override {
        requests.push_back({"arbitsnap", 0, ids});
    }
    QString AccountFolder() const override { return folder; }
    bool EnableExchCode() const override { return enableExchCode; }
    bool UsePriceLink() const override { return usePriceLink; }
    bool English() const override { return english; }
    void AppLog(const QString& text) override { logged << text; }
    void QuoteRowClicked(StringGrid&, int row, const QString& code) override {
        clicks.push_back({row, code});
    }
    void PriceLinkFromQuote(const QuotePriceLink& link) override { quoteLinks.push_back(link); }
    void PriceLinkFromArbit(const ArbitPriceLink& link) override { arbitLinks.push_back(link); }
    void QuoteMenuCommand(const QString& itemName, int page) override {
        menuCommands.push_back({itemName, page});
    }

    // Hands over the requests and leaves an empty list, so each call returns just what was sent
    // since the one before.
    std::vector<Request> Take() { return std::exchange(requests, {}); }

    bool pushUp = true;
    bool enableExchCode = false;
    bool usePriceLink = true;
    bool english = false;
    QString folder;
    std::vector<Request> requests;
    QStringList logged;
    std::vector<std::pair<int, QString>> clicks;
    std::vector<QuotePriceLink> quoteLinks;
    std::vector<ArbitPriceLink> arbitLinks;
    std::vector<std::pair<QString, int>> menuCommands;
};

using Request = RecordingHost::Request;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordingHost. Without it a failed comparison would print the raw bytes of the requests.
void PrintTo(const Request& request, std::ostream* out) {
    *out << request.what << ' ' << request.pushType << " [";
    for (const std::string& code : request.codes)
        *out << code << ' ';
    *out << ']';
}

// Derives a whole quote from one price, measured against a settlement price of 4000. With last =
// 4100 the change is 100, the bid 4099 for 3 lots and the ask 4101 for 4 lots. Fields not set here
// stay zero, the price limits among them.
THqData PagesQuote(const char* code, double last) {
    THqData quote{};
    // The length is capped at the field's size, so a long code can't overwrite the fields after
    // it.
    std::memcpy(quote.ContractCode, code, std::min(std::strlen(code), sizeof quote.ContractCode));
    quote.PreSquarePrice = 4000;
    quote.CurrentPrice = last;
    quote.Direction = last - 4000;
    quote.BuyPrice1 = last - 1;
    quote.BuyAmount1 = 3;
    quote.SellPrice1 = last + 1;
    quote.SellAmount1 = 4;
    std::memcpy(quote.ExchType, "F2", 2);
    return quote;
}

// Two rows of 20 pixels give a viewport 40 pixels high. The subscription tests count on exactly
// two rows being in view, so changing either number changes the codes they expect.
constexpr int kRowHeight = 20;
constexpr int kVisibleRows = 2;

class QuotePagesTest : public SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        copyFixture(QStringLiteral("quotes/BailInfo.csv"),
                    inAccount(QStringLiteral("BailInfo.csv")));
        // Set before the pages are built, so the host can name the account folder from their first
        // call on.
        host.folder = accountFolder();
        pages.emplace(tabs, prices, cache, host, host, host);
        for (int page = 0; page < QuotePages::PageCount; ++page) {
            StringGrid& grid = pages->Grid(page);
            grid.setDefaultRowHeight(kRowHeight);
            // A horizontal scroll bar would take its height from the viewport, and fewer than two
            // full rows would remain.
            grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid.setFixedHeight(kVisibleRows * kRowHeight + grid.horizontalHeader()->height() +
                                2 * grid.frameWidth());
        }
        tabs.resize(800, 300);
        tabs.show();
        // Every page laid out once, so that a page change alone decides what is visible.
        for (int page = QuotePages::PageCount - 1; page >= 0; --page)
            ShowPage(page);
        // Laying out the pages may already have sent requests; tests start from an empty record.
        // The loop above counts down, so page 0 is the active one when a test begins.
        host.Take();
    }

    StringGrid& Grid(int page) { return pages->Grid(page); }
    // Looks the column up by name, so tests don't depend on column order. Rows count from 1 for
    // the first data row, as row 0 is the header.
    QString CellOf(int page, const char* column, int row) {
        StringGrid& grid = Grid(page);
        return grid.cell(grid.columnByName(QString::fromLatin1(column)), row);
    }
    void ShowPage(int page) {
        tabs.setCurrentIndex(page);
        QApplication::processEvents();
    }
    // Puts the given data row at the top. The scroll bar counts from 0, so topRow 3 sets it to 2
    // and shows rows 3 and 4. Events are processed here because the effects of scrolling may be
    // queued.
    void ScrollTo(int page, int topRow) {
        Grid(page).verticalScrollBar()->setValue(topRow - 1);
        QApplication::processEvents();
    }
    // Takes UTF-8, the encoding of the literals in the tests, and writes GBK, the encoding of the
    // list files. It returns void because ASSERT_TRUE needs that; a failed open leaves this helper
    // but not the calling test.
    void WriteGbk(const QString& name, const QByteArray& utf8Lines) {
        QFile file(inAccount(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GbkText::fromQString(QString::fromUtf8(utf8Lines)));
    }

    // The pages are built over these objects. As the last member, pages is destroyed first, while
    // the tabs, grid data, cache and host still exist.
    QTabWidget tabs;
    TRCPriceGrid prices;
    THqCache cache;
    RecordingHost host;
    std::optional<QuotePages> pages;
};

TEST_F(QuotePagesTest, PagesAndGridsCarryTheirNames) {
    ASSERT_EQ(tabs.count(), 6);
    // The position in these tables is the page number used in all the tests: 0 the user's own
    // list, 1 to 4 the exchanges, 5 the combinations. CodeList is indexed the same way.
    const char* grids[] = {"AdvGridPrice_Select", "AdvGridPrice_ZZ", "AdvGridPrice_DL",
                           "AdvGridPrice_SH",     "AdvGridPrice_ZJ", "AdvGridPrice_Arbit"};
    const char* captions[] = {"自选行情", "郑州", "大连", "上海", "中金", "组合行情"};
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(Grid(page).objectName(), QString::fromLatin1(grids[page]));
        EXPECT_EQ(tabs.tabText(page), QString::fromUtf8(captions[page]));
        EXPECT_EQ(Grid(page).rowCount(), 2) << "one empty data row below the header";
    }
    EXPECT_EQ(tabs.widget(5)->objectName(), QStringLiteral("tsArbiPrice"));
}

TEST_F(QuotePagesTest, ExchangePagesFromTheMarginFile) {
    pages->LoadExchangePages();
    EXPECT_EQ(prices.CodeList[1], (QStringList{"SR105", "CF105"}));
    EXPECT_EQ(prices.CodeList[2], (QStringList{"a1105", "a1109", "m1109", "y1109", "c1109"}));
    EXPECT_EQ(prices.CodeList[3], (QStringList{"cu1105"}));
    EXPECT_EQ(prices.CodeList[4], (QStringList{"IF1105"}));
    EXPECT_EQ(CellOf(2, "CodeName", 3), QString::fromUtf8("豆粕1109"));
    EXPECT_EQ(CellOf(2, "CurrentPrice", 3), QStringLiteral("-"));
    // With EnableExchCode off, the exchange pages come from the margin file alone and no list file
    // is created.
    EXPECT_FALSE(QFile::exists(inAccount(QStringLiteral("SelectDLExchPriceCode.ini"))));

    host.enableExchCode = true;
    host.english = true;
    // With the option on, the list file picks the codes and sets their order: m1109 comes first
    // although the margin file has a1105 before it. b1109 isn't in the margin file and drops out.
    WriteGbk(QStringLiteral("SelectDLExchPriceCode.ini"),
             "m1109|豆粕1109|F2\r\nb1109|豆二1109|F2\r\na1105|豆一1105|F2\r\n");
    pages->LoadExchangePages();
    EXPECT_EQ(prices.CodeList[2], (QStringList{"m1109", "a1105"})) << "b1109 left the exchange";
    EXPECT_EQ(CellOf(2, "CodeName", 1), QStringLiteral("m1109")) << "English shows the code";
    // The test never wrote this file. Loading with the option on created it from the margin file's
    // codes, one line of code, name and exchange type for each.
    EXPECT_EQ(QuotePages::ReadListFile(inAccount(QStringLiteral("SelectZZExchPriceCode.ini"))),
              QStringList(
                  {QString::fromUtf8("SR105|白糖105|F1"), QString::fromUtf8("CF105|棉花105|F1")}));
}

TEST_F(QuotePagesTest, AQuoteChangesOnlyItsOwnRowWithItsNewestValues) {
    pages->LoadExchangePages();
    ShowPage(2);
    pages->QuoteArrived(PagesQuote("a1109", 4100));
    pages->QuoteArrived(PagesQuote("a1109", 4120));
    // Two quotes for the same code count as one here: the second replaced the first before the
    // drain, so only 4120 reaches the row, with its bid of 4119 and its change of 120.
    EXPECT_EQ(pages->DrainQuotes(), 1u);
    EXPECT_EQ(CellOf(2, "CurrentPrice", 2), QStringLiteral("4120"));
    EXPECT_EQ(CellOf(2, "BuyPrice1", 2), QStringLiteral("4119"));
    EXPECT_EQ(CellOf(2, "Direction", 2), QStringLiteral("120"));
    for (int row : {1, 3})
        for (const char* column : {"CurrentPrice", "BuyPrice1", "Direction", "ExchType"})
            EXPECT_EQ(CellOf(2, column, row), QStringLiteral("-")) << row << column;
    EXPECT_EQ(cache.GetQuote("a1109")->CurrentPrice, 4120);

    // Row 4 lies below the rows shown: nothing until it is scrolled into view.
    pages->QuoteArrived(PagesQuote("y1109", 4200));
    // y1109 sits in row 4 while rows 1 and 2 are shown, so the drain leaves its cell alone.
    pages->DrainQuotes();
    EXPECT_EQ(CellOf(2, "CurrentPrice", 4), QStringLiteral("-"));
    ScrollTo(2, 3);
    pages->QuoteArrived(PagesQuote("y1109", 4200.5));
    pages->QuoteArrived(PagesQuote("y1109", 4201));
    // The drain QuoteArrived schedules comes within a frame and writes the newest quote.
    EXPECT_TRUE(QTest::qWaitFor([&] { return CellOf(2, "CurrentPrice", 4) != u"-"; }, 5000));
    EXPECT_EQ(CellOf(2, "CurrentPrice", 4), QStringLiteral("4201"));

    // Quotes go to the active page only.
    ShowPage(0);
    pages->QuoteArrived(PagesQuote("m1109", 4300));
    pages->DrainQuotes();
    EXPECT_EQ(CellOf(2, "CurrentPrice", 3), QStringLiteral("-"));
}

TEST_F(QuotePagesTest, ScrollingSubscribesWhatComesIntoViewAndCancelsWhatLeaves) {
    pages->LoadExchangePages();
    ShowPage(2);
    // Page 2 holds a1105, a1109, m1109, y1109 and c1109 in rows 1 to 5, of which the first two are
    // in view. The lists below follow from that order.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"a1105", "a1109"}},
                                                 {"snap", 0, {"a1105", "a1109"}}}));
    ScrollTo(2, 2);
    // Rows 2 and 3 are now in view. Only m1109 is new and gets subscribed, but the snapshot covers
    // both rows, a1109 included.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"unsub", 16, {"a1105"}},
                                                 {"sub", 16, {"m1109"}},
                                                 {"snap", 0, {"a1109", "m1109"}}}));
    // A code another component asked for stays subscribed when its row leaves.
    pages->SubscribeQuotes(QStringLiteral(" a1109 "), QuotePages::AskSingle);
    // The blanks around the code are trimmed. a1109 is already subscribed for its row, so this
    // caller causes only a snapshot request.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"snap", 0, {"a1109"}}}));
    ScrollTo(2, 4);
    // Both a1109 and m1109 left the view, yet only m1109 is cancelled, because the request above
    // still holds a1109.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"unsub", 16, {"m1109"}},
                                                 {"sub", 16, {"y1109", "c1109"}},
                                                 {"snap", 0, {"y1109", "c1109"}}}));
    // Growing the grid by one row brings the next row into view.
    ScrollTo(2, 3);
    // Scrolling back to rows 3 and 4 sends requests of its own; they are dropped so that the next
    // check sees only the effect of the resize.
    host.Take();
    Grid(2).setFixedHeight(Grid(2).height() + kRowHeight);
    QApplication::processEvents();
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"c1109"}},
                                                 {"snap", 0, {"m1109", "y1109", "c1109"}}}));
}

TEST_F(QuotePagesTest, CodesMatchAsWholeEntries) {
    pages->LoadExchangePages();
    // One code contains a1105 and the other is the beginning of it. If codes were searched for as
    // text within a list, a1105 would seem to be subscribed already and the page would not ask for
    // it.
    pages->SubscribeQuotes(QStringLiteral("xa1105"), QuotePages::AskSingle);
    pages->SubscribeQuoteList({QStringLiteral("a11")}, QuotePages::AskSingle);
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"xa1105"}},
                                                 {"snap", 0, {"xa1105"}},
                                                 {"sub", 16, {"a11"}},
                                                 {"snap", 0, {"a11"}}}));
    ShowPage(2);
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"a1105", "a1109"}},
                                                 {"snap", 0, {"a1105", "a1109"}}}));
    ScrollTo(2, 3);
    // Neither xa1105 nor a11 may keep the two page codes alive, so both are cancelled when their
    // rows leave.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"unsub", 16, {"a1105", "a1109"}},
                                                 {"sub", 16, {"m1109", "y1109"}},
                                                 {"snap", 0, {"m1109", "y1109"}}}));
}

TEST_F(QuotePagesTest, CombinationPageSubscribesCodesAndLegs) {
    // One combination has a prefix before its legs and the other has none. The legs are split at
    // the ampersand with the prefix removed, while the Code column and CodeList keep the text
    // whole.
    WriteGbk(QStringLiteral("SelectArbiPriceCode.ini"), "SPD a1105&a1109|F2\r\nm1109&m1201|F2\r\n");
    pages->LoadOwnQuoteList(QuotePages::OwnArbit);
    EXPECT_EQ(CellOf(5, "FirstCode", 1), QStringLiteral("a1105"));
    EXPECT_EQ(CellOf(5, "SecondCode", 1), QStringLiteral("a1109"));
    EXPECT_EQ(CellOf(5, "Code", 1), QStringLiteral("SPD a1105&a1109"));
    EXPECT_EQ(CellOf(5, "ExchType", 2), QStringLiteral("F2"));
    EXPECT_EQ(prices.CodeList[5], (QStringList{"SPD a1105&a1109", "m1109&m1201"}));
    host.Take();
    ShowPage(5);
    // The legs go first as ordinary codes with push type 16, followed by the combinations with
    // push type 18. Each kind has its own snapshot request.
    EXPECT_EQ(host.Take(),
              (std::vector<Request>{{"sub", 16, {"a1105", "a1109", "m1109", "m1201"}},
                                    {"snap", 0, {"a1105", "a1109", "m1109", "m1201"}},
                                    {"sub", 18, {"SPD a1105&a1109", "m1109&m1201"}},
                                    {"arbitsnap", 0, {"SPD a1105&a1109", "m1109&m1201"}}}));
    // Leaving for an empty page cancels both kinds.
    ShowPage(0);
    EXPECT_EQ(host.Take(),
              (std::vector<Request>{{"unsub", 16, {"a1105", "a1109", "m1109", "m1201"}},
                                    {"unsub", 18, {"SPD a1105&a1109", "m1109&m1201"}}}));
}

TEST_F(QuotePagesTest, LegQuotesRefreshTheCombinationRow) {
    WriteGbk(QStringLiteral("SelectArbiPriceCode.ini"), "SPD a1105&a1109|F2\r\n");
    pages->LoadOwnQuoteList(QuotePages::OwnArbit);
    ShowPage(5);
    // The bid of the pair is the first leg's bid less the second leg's ask, 4100 - 4050 = 50, and
    // its size is the smaller of 5 and 3 lots. The last price is 4150 - 4060 = 90.
    THqData first = PagesQuote("a1105", 4150);
    first.BuyPrice1 = 4100;
    first.BuyAmount1 = 5;
    THqData second = PagesQuote("a1109", 4060);
    second.SellPrice1 = 4050;
    second.SellAmount1 = 3;
    pages->QuoteArrived(first);
    pages->QuoteArrived(second);
    pages->DrainQuotes();
    EXPECT_EQ(CellOf(5, "BuyPrice", 1), QStringLiteral("50"));
    EXPECT_EQ(CellOf(5, "BuyAmount", 1), QStringLiteral("3"));
    EXPECT_EQ(CellOf(5, "LastPrice", 1), QStringLiteral("90"));
    // Each leg's quote refreshes the row once. The first pass already wrote 50 into BuyPrice, so
    // the second found 50 there rather than a dash.
    EXPECT_EQ(CellOf(5, "BuyPrice_Last", 1), QStringLiteral("50"))
        << "the second leg's pass kept the text it found";
}

TEST_F(QuotePagesTest, CombinationQuotesReachTheCombinationPageOnly) {
    WriteGbk(QStringLiteral("SelectArbiPriceCode.ini"), "SPD a1105&a1109|F2\r\n");
    pages->LoadOwnQuoteList(QuotePages::OwnArbit);
    TArbitHqData quote{};
    // The 15 characters are copied without a terminator; the zeroed record supplies it.
    std::memcpy(quote.ArbitCode, "SPD a1105&a1109", 15);
    quote.BuyPrice = 48;
    quote.BuyAmount = 2;
    pages->ArbitQuoteArrived(quote);
    EXPECT_EQ(CellOf(5, "BuyPrice", 1), QStringLiteral("-")) << "page 5 is not active";
    // A quote for a page that isn't active still goes into the cache, though no cell changes.
    ASSERT_NE(cache.GetArbitQuote("SPD a1105&a1109"), nullptr);

    ShowPage(5);
    quote.BuyPrice = 49;
    pages->ArbitQuoteArrived(quote);
    // No DrainQuotes is needed here: combination quotes are written to the row as they arrive.
    EXPECT_EQ(CellOf(5, "BuyPrice", 1), QStringLiteral("49"));
    EXPECT_EQ(CellOf(5, "BuyAmount", 1), QStringLiteral("2"));
    EXPECT_EQ(CellOf(5, "LastPrice", 1), QStringLiteral("-")) << "no leg quotes, no spread";
}

TEST_F(QuotePagesTest, NothingIsSubscribedWhileThePushLinkIsDownAndAllComesBackAfter) {
    pages->LoadExchangePages();
    host.pushUp = false;
    ShowPage(2);
    // The request is remembered although the link is down, which is why IF1105 appears after
    // ResubscribeAll.
    pages->SubscribeQuotes(QStringLiteral("IF1105"), QuotePages::AskSingle);
    host.Take(); // the host's senders drop these while the link is down
    host.pushUp = true;
    pages->ResubscribeAll();
    // Codes asked for by other callers come first and without a snapshot, then those of the rows
    // in view together with one.
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"IF1105"}},
                                                 {"sub", 16, {"a1105", "a1109"}},
                                                 {"snap", 0, {"a1105", "a1109"}}}));
    // A second call must send the same again. If it skipped codes it takes for subscribed, a link
    // that dropped and came back would stay without quotes.
    pages->ResubscribeAll();
    EXPECT_EQ(host.Take(), (std::vector<Request>{{"sub", 16, {"IF1105"}},
                                                 {"sub", 16, {"a1105", "a1109"}},
                                                 {"snap", 0, {"a1105", "a1109"}}}));
}

TEST_F(QuotePagesTest, ClicksReachTheHostWithTheRowsCells) {
    pages->LoadExchangePages();
    ShowPage(2);
    pages->QuoteArrived(PagesQuote("a1109", 4100));
    pages->DrainQuotes();
    const int bid = Grid(2).columnByName(QStringLiteral("BuyPrice1"));
    const int ask = Grid(2).columnByName(QStringLiteral("SellAmount1"));
    const int name = Grid(2).columnByName(QStringLiteral("CodeName"));

    // The arguments are page, column and row, so this is row 2 of page 2.
    pages->OnClickCell(2, name, 2);
    ASSERT_EQ(host.clicks.size(), 1u);
    EXPECT_EQ(host.clicks[0], std::make_pair(2, QStringLiteral("a1109")));
    EXPECT_EQ(Grid(2).currentRow(), 2);

    pages->OnDoubleClickCell(2, bid, 2);
    pages->OnDoubleClickCell(2, ask, 2);
    pages->OnDoubleClickCell(2, name, 1);
    ASSERT_EQ(host.quoteLinks.size(), 3u);
    // The text begins with code, side, price and last price. The bid column gives side 2 with the
    // bid 4099. The ask's amount column counts as the ask and gives side 1 with 4101. Other
    // columns also give side 1, and a row without a quote passes on its dashes.
    EXPECT_EQ(host.quoteLinks[0].Text(), QStringLiteral("a1109;2;4099;4100;-;-;"));
    EXPECT_EQ(host.quoteLinks[0].column, QuotePriceLink::Column::Bid);
    EXPECT_EQ(host.quoteLinks[1].Text(), QStringLiteral("a1109;1;4101;4100;-;-;"));
    EXPECT_EQ(host.quoteLinks[2].Text(), QStringLiteral("a1105;1;-;-;-;-;"));

    host.usePriceLink = false;
    pages->OnDoubleClickCell(2, bid, 2);
    host.usePriceLink = true;
    pages->OnDoubleClickCell(2, bid, 0);
    // Neither a double click with price linking off nor one on the header row 0 adds a link.
    EXPECT_EQ(host.quoteLinks.size(), 3u);
}

TEST_F(QuotePagesTest, UnderGridLinesTheClickedRowGetsAWhiteFrame) {
    prices.UseQuotationNet = true;
    pages->LoadExchangePages();
    ShowPage(2);
    StringGrid& grid = Grid(2);
    const int name = grid.columnByName(QStringLiteral("CodeName"));
    // Grid rows count from 1 and model rows from 0, hence row - 1.
    const auto cellRect = [&](int column, int row) {
        return grid.visualRect(grid.gridModel()->index(row - 1, column));
    };
    // Samples the middle of the cell's top and bottom edges, where the frame runs and the text
    // doesn't reach. The image is grabbed anew on each call, so the result reflects the current
    // state.
    const auto framed = [&](int row) {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = cellRect(name, row);
        const QColor white(Qt::white);
        return image.pixelColor(cell.center().x(), cell.top()) == white &&
               image.pixelColor(cell.center().x(), cell.bottom()) == white;
    };
    // A real click rather than a call to OnClickCell, so the path from the mouse to the current
    // row is covered too.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cellRect(name, 2).center());
    ASSERT_EQ(grid.currentRow(), 2);
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(1));
    const QImage image = grid.viewport()->grab().toImage();
    // The frame goes round the whole row and not round each cell, so its left edge is looked for
    // at column 0.
    const QRect first = cellRect(0, 2);
    EXPECT_EQ(image.pixelColor(first.left(), first.center().y()), QColor(Qt::white))
        << "the frame's left edge at the first shown column";

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cellRect(name, 1).center());
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(2)) << "the old row loses its frame";

    prices.UseQuotationNet = false;
    grid.viewport()->update();
    EXPECT_FALSE(framed(1)) << "without grid lines the highlight marks the row";
    EXPECT_EQ(grid.cellStyle(name, 1).background, grid.activeRowColor());
}

// Right-clicks a row as the user does, then clicks the menu item; false when the
// item is not shown.
bool ChooseFromPopup(QuotePages& pages, StringGrid& grid, int row, const char* item) {
    const QPoint at = grid.visualRect(grid.gridModel()->index(row - 1, 0)).center();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, at);
    // QTest's right click sends only press and release; the context menu request has to be sent
    // separately. sendEvent must return while the menu is still open, so the menu may not be shown
    // with a blocking exec.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &request);
    QMenu* menu = pages.PopupMenu();
    if (!menu->isVisible())
        return false;
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    // An item that doesn't apply to the page stays in the menu but is hidden, so finding the
    // action isn't enough.
    const bool shown = action != nullptr && action->isVisible();
    if (shown)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(action).center());
    // Closed whether or not an item was clicked, so that a menu left open can't make the next
    // call's visibility check pass.
    menu->hide();
    return shown;
}

TEST_F(QuotePagesTest, ThePopupMenuAddsAnExchangeRowToTheOwnList) {
    pages->LoadExchangePages();
    ShowPage(2);
    // Row 2 of page 2 is a1109. The item writes the code both to the list in memory and to the own
    // list file, which doesn't exist before.
    ASSERT_TRUE(ChooseFromPopup(*pages, Grid(2), 2, "NAddSelfPrice"));
    EXPECT_EQ(prices.CodeList[0], QStringList{QStringLiteral("a1109")});
    EXPECT_EQ(QuotePages::ReadListFile(inAccount(QStringLiteral("SelectPriceCode.ini"))),
              QStringList{QString::fromUtf8("a1109|豆一1109|F2")});
    ASSERT_TRUE(ChooseFromPopup(*pages, Grid(2), 2, "NAddSelfPrice"));
    EXPECT_EQ(prices.CodeList[0].size(), 1) << "a code already listed is not added twice";

    EXPECT_FALSE(ChooseFromPopup(*pages, Grid(2), 2, "NPriceConfig"))
        << "without EnableExchCode an exchange page has no list settings";
    ShowPage(0);
    EXPECT_FALSE(ChooseFromPopup(*pages, Grid(0), 1, "NAddSelfPrice"));
    EXPECT_TRUE(ChooseFromPopup(*pages, Grid(0), 1, "NPriceConfig"));
    // Just one command reaches the host: adding to the own list is done by the pages themselves,
    // while the list settings are passed on by item name and page.
    EXPECT_EQ(host.menuCommands,
              (std::vector<std::pair<QString, int>>{{QStringLiteral("NPriceConfig"), 0}}));
}

TEST_F(QuotePagesTest, CombinationDoubleClickTakesItsSide) {
    WriteGbk(QStringLiteral("SelectArbiPriceCode.ini"), "SPD a1105&a1109|F2\r\n");
    pages->LoadOwnQuoteList(QuotePages::OwnArbit);
    const int totalBuy = Grid(5).columnByName(QStringLiteral("TotalBuyAmount"));
    pages->OnDoubleClickCell(5, totalBuy, 1);
    ASSERT_EQ(host.arbitLinks.size(), 1u);
    // The link carries the legs without the SPD prefix. A buy column gives side 2, as the bid does
    // on the single pages, and without quotes the prices stay dashes.
    EXPECT_EQ(host.arbitLinks[0].Text(), QStringLiteral("a1105&a1109;2;-;-;-;-;"));
}

// One row of the table: the cell texts of a double-clicked row and what the order panel should
// receive. An empty optional in side or lots means that the panel's field is left as it is, which
// differs from lots set to an empty text.
struct FillCase {
    const char* name;
    QuotePriceLink::Column column;
    const char* bid;
    const char* ask;
    const char* last;
    const char* up;
    const char* down;
    std::optional<PriceLinkAmounts> amounts;
    std::optional<QString> side;
    const char* price;
    std::optional<QString> lots;
};

TEST(QuotePanelFill, SidePriceAndLotsByColumn) {
    using C = QuotePriceLink::Column;
    // The ask side takes 5 lots and the bid side 7, and 2 is the offset applied to the price.
    const PriceLinkAmounts offset2{QStringLiteral("5"), QStringLiteral("7"), 2};
    // With the offset, a bid of 300 gives 298, while 291 would give 289 and is raised to the down
    // limit 290. An ask of 300 gives 302, or 301 where that is the up limit. Dashes count as 0, so
    // the ask becomes 0 + 2 = 2, below the down limit, and the up limit 310 is used. Without
    // amounts the limits aren't applied, which is why a bid without value ends at 0. Other columns
    // take the last price without offset.
    const FillCase cases[] = {
        {"bid without value takes the last",
         C::Bid,
         "-",
         "301",
         "300",
         "310",
         "290",
         {},
         "2",
         "300",
         ""},
        {"bid and last without value", C::Bid, "-", "-", "-", "310", "290", {}, "2", "0", ""},
        {"bid less the offset", C::Bid, "300", "301", "300", "310", "290", offset2, "2", "298",
         "7"},
        {"bid raised to the down limit", C::Bid, "291", "301", "300", "310", "290", offset2, "2",
         "290", "7"},
        {"ask plus the offset", C::Ask, "299", "300", "300", "310", "290", offset2, "1", "302",
         "5"},
        {"ask capped at the up limit", C::Ask, "299", "300", "300", "301", "290", offset2, "1",
         "301", "5"},
        {"ask below the down limit gives the up limit", C::Ask, "-", "-", "-", "310", "290",
         offset2, "1", "310", "5"},
        {"other column keeps the side", C::Other, "299", "301", "300", "310", "290", offset2,
         std::nullopt, "300", std::nullopt},
    };
    for (const FillCase& c : cases) {
        QuotePriceLink link;
        link.column = c.column;
        link.code = QStringLiteral("a1109");
        link.bidPrice = QString::fromLatin1(c.bid);
        link.askPrice = QString::fromLatin1(c.ask);
        link.currentPrice = QString::fromLatin1(c.last);
        link.upLimit = QString::fromLatin1(c.up);
        link.downLimit = QString::fromLatin1(c.down);
        const OrderPanelFill fill = QuotePages::PanelFill(link, c.amounts);
        EXPECT_EQ(fill.side, c.side) << c.name;
        EXPECT_EQ(fill.price, QString::fromLatin1(c.price)) << c.name;
        EXPECT_EQ(fill.lots, c.lots) << c.name;
    }
}

TEST_F(QuotePagesTest, OwnListFileRoundTripAndAddingOnce) {
    const QString path = inAccount(QStringLiteral("SelectPriceCode.ini"));
    const QStringList lines = {QString::fromUtf8("a1105|豆一1105|F2"),
                               QStringLiteral("IF1105|IF|F4")};
    ASSERT_TRUE(QuotePages::WriteListFile(path, lines));
    // Lines are joined with CR LF and the last one ends with it too, so a code appended later
    // starts on a line of its own.
    EXPECT_EQ(readAll(path), GbkText::fromQString(lines.join(QStringLiteral("\r\n"))) + "\r\n");
    EXPECT_EQ(QuotePages::ReadListFile(path), lines);

    pages->LoadOwnQuoteList(QuotePages::OwnSingle);
    EXPECT_EQ(prices.CodeList[0], (QStringList{"a1105", "IF1105"}));
    EXPECT_EQ(CellOf(0, "CodeName", 1), QString::fromUtf8("豆一1105"));
    EXPECT_EQ(CellOf(0, "CurrentPrice", 1), QStringLiteral("-"));

    pages->LoadExchangePages();
    ShowPage(2);
    // setCurrentCell takes the column first, then the row. AddToOwnList works on the current row
    // of the active page.
    Grid(2).setCurrentCell(0, 1); // a1105, already listed
    // True also when the code is already listed; the unchanged file shows that nothing was added.
    EXPECT_TRUE(pages->AddToOwnList());
    EXPECT_EQ(QuotePages::ReadListFile(path), lines);
    Grid(2).setCurrentCell(0, 3); // m1109
    EXPECT_TRUE(pages->AddToOwnList());
    // A new code goes to the end, so the user's order is kept.
    EXPECT_EQ(QuotePages::ReadListFile(path),
              lines + QStringList{QString::fromUtf8("m1109|豆粕1109|F2")});
    EXPECT_EQ(prices.CodeList[0], (QStringList{"a1105", "IF1105", "m1109"}));

    ShowPage(0);
    EXPECT_FALSE(pages->AddToOwnList()) << "only from an exchange page";
}

TEST_F(QuotePagesTest, DamagedOwnListsShowAndSubscribeOnlyTheirCodes) {
    // Random bytes written over the middle of both files, as a crash mid-write leaves them.
    QByteArray single = GbkText::fromQString(QString::fromUtf8("a1105|豆一1105|F2\r\n"));
    single += QByteArray::fromHex("8f31c0ff0a7c7cfe0d0a00e4b8ad7c46320d0a2d2d7c787c460d0a");
    single += "IF1105|IF|F4\r\n";
    QByteArray arbit = "SP a1105&a1109|F2\r\n";
    arbit += QByteArray::fromHex("b6f726ff7c46320d0a");
    // A combination without its second leg is not a usable code and is skipped like the damaged
    // bytes.
    arbit += "a1105&|F2\r\n";
    arbit += "m1109&y1109|F2\r\n";
    for (const auto& [name, bytes] :
         {std::pair{"SelectPriceCode.ini", single}, std::pair{"SelectArbiPriceCode.ini", arbit}}) {
        // The file object ends with each turn of the loop, which closes it, so the bytes are
        // written before the lists are loaded.
        QFile file(inAccount(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    pages->LoadOwnQuoteList(QuotePages::OwnSingle);
    pages->LoadOwnQuoteList(QuotePages::OwnArbit);
    EXPECT_EQ(prices.CodeList[0], (QStringList{"a1105", "IF1105"}));
    // The header and two codes: skipped lines leave no blank rows behind.
    EXPECT_EQ(Grid(0).rowCount(), 3);
    EXPECT_EQ(prices.CodeList[5], (QStringList{"SP a1105&a1109", "m1109&y1109"}));
    EXPECT_EQ(
        host.logged,
        (QStringList{
            QString::fromUtf8("自选行情文件SelectPriceCode.ini中3行不是合约代码，已跳过"),
            QString::fromUtf8("自选行情文件SelectArbiPriceCode.ini中2行不是合约代码，已跳过")}));

    // Showing page 5 and then page 0 makes both lists subscribe and the first one cancel again, so
    // a damaged entry would turn up in the requests. The legs are allowed as well as the listed
    // codes.
    host.Take();
    ShowPage(5);
    ShowPage(0);
    for (const Request& request : host.Take())
        for (const std::string& code : request.codes)
            EXPECT_TRUE(code == "a1105" || code == "IF1105" || code == "SP a1105&a1109" ||
                        code == "m1109&y1109" || code == "a1109" || code == "m1109" ||
                        code == "y1109")
                << request.what << " " << code;
}

TEST_F(QuotePagesTest, AChangedCellFlashesUntilTheFirstRepaintAfterFlashShowTime) {
    ScopedService<ClockService, ManualClock> clock;
    clock->setTickCount(0x80000000u - 100); // the flash survives the counter passing 2^31
    // Flashing on, a flash lasting 500 milliseconds, and no grid lines.
    pages->ApplyFlashSettings(true, 500, false);
    pages->LoadExchangePages();
    ShowPage(2);
    pages->QuoteArrived(PagesQuote("a1109", 4100));
    pages->DrainQuotes();
    const int last = Grid(2).columnByName(QStringLiteral("CurrentPrice"));
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    pages->RefreshTick();
    // The changed cell takes the highlight colour, while the same column in row 1, which got no
    // quote, doesn't.
    EXPECT_EQ(Grid(2).cellStyle(last, 2).background, highlight);
    EXPECT_NE(Grid(2).cellStyle(last, 1).background, highlight);
    // The count now stands at 2^31 + 399. A comparison of absolute signed values would go wrong
    // here; the elapsed time is still 499, one short of the limit.
    clock->advance(499);
    pages->RefreshTick();
    EXPECT_EQ(Grid(2).cellStyle(last, 2).background, highlight);
    // At exactly 500 the flash is over, so the limit itself no longer counts as flashing.
    clock->advance(1);
    pages->RefreshTick();
    EXPECT_NE(Grid(2).cellStyle(last, 2).background, highlight);
    // The same text again starts no flash.
    pages->QuoteArrived(PagesQuote("a1109", 4100));
    pages->DrainQuotes();
    EXPECT_NE(Grid(2).cellStyle(last, 2).background, highlight);
}

TEST_F(QuotePagesTest, TheRefreshTickRepaintsThePageOnlyWhileCellsMayFlash) {
    ScopedService<ClockService, ManualClock> clock;
    pages->LoadExchangePages();
    ShowPage(2);
    PaintRegions paints(*Grid(2).viewport());
    paints.Take();
    const QRect page = Grid(2).viewport()->rect();
    // True for exactly one paint that covers the full viewport. Two paints fail as well, so
    // needless repainting is noticed.
    const auto repaintedPage = [&] {
        const std::vector<QRegion> regions = paints.Take();
        return regions.size() == 1 && regions[0].contains(page);
    };
    struct Step {
        bool flash;
        bool gridLines;
        bool tickRepaints;
        const char* why;
    };
    // The steps run in order on the same page and each starts from the settings of the one before,
    // so they can't be reordered freely. No quote arrives in this test: the tick repaints because
    // cells might flash, not because one does.
    const Step steps[] = {{false, false, false, "no flash: nothing changes with the tick"},
                          {true, false, true, "a flashing cell goes dark at a tick"},
                          {true, true, true, "and at the next"},
                          {false, true, false, "the flash off, the page rests"},
                          {false, false, false, "the row frame gone, it rests still"}};
    for (const Step& step : steps) {
        pages->ApplyFlashSettings(step.flash, 500, step.gridLines);
        EXPECT_TRUE(repaintedPage()) << "new settings show at once: " << step.why;
        // The tick comes well within the 500 milliseconds of a flash.
        clock->advance(100);
        pages->RefreshTick();
        EXPECT_EQ(repaintedPage(), step.tickRepaints) << step.why;
    }
}

TEST_F(QuotePagesTest, AQuoteThatChangesARowRepaintsTheWholeRow) {
    pages->LoadExchangePages();
    ShowPage(2);
    pages->QuoteArrived(PagesQuote("a1109", 4100));
    pages->DrainQuotes();
    PaintRegions paints(*Grid(2).viewport());
    // Drops the paints caused by the first quote, so that only the second one is measured.
    paints.Take();
    // Only the settlement price moves; the last price's colour, a rise before, turns
    // to a fall, though its text stays.
    THqData quote = PagesQuote("a1109", 4100);
    // The last price stays at 4100 but is now below the settlement price of 4200, so its colour
    // changes although no text in that cell does. Repainting only cells with new text would leave
    // the old colour on screen.
    quote.PreSquarePrice = 4200;
    pages->QuoteArrived(quote);
    EXPECT_EQ(pages->DrainQuotes(), 1u);
    StringGrid& grid = Grid(2);
    const int last = grid.columnByName(QStringLiteral("CurrentPrice"));
    EXPECT_EQ(grid.cellStyle(last, 2).foreground, TRCPriceGrid::FallColor());
    const QRect first = grid.visualRect(grid.gridModel()->index(1, 0));
    // Runs across the full viewport width, so the part to the right of the last column is
    // included.
    const QRect row(0, first.top(), grid.viewport()->width(), first.height());
    const std::vector<QRegion> regions = paints.Take();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_TRUE(regions[0].contains(row));
    EXPECT_FALSE(regions[0].contains(grid.visualRect(grid.gridModel()->index(0, last))))
        << "the other rows are left alone";
}

TEST(QuotePopup, ItemsAndOwnListKindByPage) {
    struct Case {
        int page;
        bool enableExchCode;
        bool tradeCard;
        bool settings, add, card;
        int kind;
    };
    // The own list and combination pages offer the list settings, an exchange page only with
    // EnableExchCode. Adding to the own list is for exchange pages. The trade card item needs its
    // option and is left out on the combination page. The kind is 0 for the own list, 1 for
    // combinations and page + 10 for the exchange pages, so page 2 gives 12.
    const Case cases[] = {
        {0, false, true, true, false, true, 0},  {2, false, true, false, true, true, 12},
        {2, true, false, true, true, false, 12}, {4, true, true, true, true, true, 14},
        {5, true, true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        const QuotePopupItems items = QuotePages::PopupItems(c.page, c.enableExchCode, c.tradeCard);
        EXPECT_EQ(items.quoteSettings, c.settings) << c.page;
        EXPECT_EQ(items.addToOwnList, c.add) << c.page;
        EXPECT_EQ(items.addToTradeCard, c.card) << c.page;
        EXPECT_EQ(QuotePages::OwnListKindOfPage(c.page), c.kind) << c.page;
    }
}

TEST_F(QuotePagesTest, MissingFilesGiveEmptyPages) {
    // SetUp copied the margin file into the account folder, so it has to be removed again; the own
    // list file was never written.
    QFile::remove(inAccount(QStringLiteral("BailInfo.csv")));
    pages->LoadExchangePages();
    pages->LoadOwnQuoteList(QuotePages::OwnSingle);
    for (int page : {0, 1, 2}) {
        // The header and one blank data row, the same as before any list is loaded.
        EXPECT_EQ(Grid(page).rowCount(), 2) << page;
        EXPECT_TRUE(prices.CodeList[page].isEmpty()) << page;
    }
    ShowPage(2);
    // The blank row has no code and must not cause a request with an empty one.
    EXPECT_TRUE(host.Take().empty());
}

} // namespace
