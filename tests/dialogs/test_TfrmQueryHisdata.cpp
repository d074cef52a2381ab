/*
 * Exercises a history query window with one tab each for entrusts, deals and bank transfers.
 * Clicks and keys go in at the widgets, and the requests that come out are read from the host's
 * list, each with a function number, two dates and a position text. A manual clock drives the
 * guard against rapid queries, so no test has to wait. Grids carry paging state in their control
 * tag and hint: the hint holds the position of the next page, and the tag tells whether rows are
 * to be replaced or appended.
 */
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "ControlTag.h"
#include "GridCellStyle.h"
#include "LanguageFolder.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "QueryDialogTest.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmQueryHisdata.h"

namespace {

constexpr int kTradingDate = 20240105;
const QDate kTrading(2024, 1, 5);

class historyWindow : public QueryDialogTest {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmQueryHisdata>(host);
        // Must come before show(): showing puts the pickers on the day before this date, here 4
        // January 2024.
        window->setTradingDate(kTradingDate);
        window->show();
    }

    void Pick(int tab, const QDate& start, const QDate& end) {
        window->startPicker(tab)->setDate(start);
        window->endPicker(tab)->setDate(end);
    }

    // Brings the tab to the front first, because its button can only be clicked while its page is
    // visible. The name table is indexed by the tab constant, so the two must keep the same order.
    // The ASSERT leaves this helper only, not the calling test.
    void ClickQuery(int tab) {
        ClickTab(tab);
        static const char* const names[] = {"btnQueryEntrust", "btnQueryBusin", "btnQueryBank"};
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(names[tab]));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void ClickTab(int tab) {
        QTabBar* bar = window->pages()->tabBar();
        // Clicking the middle of the tab, rather than setting the index, sends the change through
        // the same events as a user's click.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    std::unique_ptr<TfrmQueryHisdata> window;
};

TEST(HistoryDates, EntrustAndTransferTestsInTheirOrder) {
    // One pair of dates with the message expected from each of the two checks; an empty text means
    // the dates are accepted.
    struct Case {
        QDate start;
        QDate end;
        const char* entrustFault;
        const char* transferFault;
    };
    // The span is the plain difference of the dates: 28 December to 4 January is 7 and passes, 27
    // December to 4 January is 8 and fails. Where several rules are broken, the expected text
    // shows which is tested first. With both dates on the trading day, entrusts complain about the
    // start and transfers about the end.
    const Case cases[] = {
        // Seven days ending the day before are accepted by both.
        {kTrading.addDays(-8), kTrading.addDays(-1), "", ""},
        {kTrading.addDays(-9), kTrading.addDays(-1), "查询跨度不能大于7天", "查询跨度不能大于7天"},
        {kTrading.addDays(-1), kTrading, "查询结束日期不能大于等于当前日期",
         "查询结束日期不能大于等于当前日期"},
        {kTrading, kTrading, "查询起始日期不能大于等于当前日期",
         "查询结束日期不能大于等于当前日期"},
        // Transfers test the end date before the order of the two dates.
        {kTrading.addDays(2), kTrading.addDays(1), "查询起始日期不能大于结束日期",
         "查询结束日期不能大于等于当前日期"},
        {kTrading.addDays(-2), kTrading.addDays(-3), "查询起始日期不能大于结束日期",
         "查询起始日期不能大于结束日期"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TfrmQueryHisdata::entrustDateFault(c.start, c.end, kTradingDate),
                  QString::fromUtf8(c.entrustFault))
            << c.start.toString().toStdString();
        EXPECT_EQ(TfrmQueryHisdata::transferDateFault(c.start, c.end, kTradingDate),
                  QString::fromUtf8(c.transferFault))
            << c.start.toString().toStdString();
    }
    // Without a trading date only the order and the span count.
    EXPECT_TRUE(TfrmQueryHisdata::entrustDateFault(kTrading, kTrading.addDays(7), 0).isEmpty());
}

TEST_F(historyWindow, ShowingPutsEveryPickerOnTheDayBeforeTheTradingDate) {
    // Walks the tabs by number, so the constants have to stay consecutive from TabEntrust to
    // TabBank.
    for (int tab = TfrmQueryHisdata::TabEntrust; tab <= TfrmQueryHisdata::TabBank; ++tab) {
        EXPECT_EQ(window->startPicker(tab)->date(), kTrading.addDays(-1));
        EXPECT_EQ(window->endPicker(tab)->date(), kTrading.addDays(-1));
    }
    EXPECT_EQ(window->pages()->currentIndex(), TfrmQueryHisdata::TabEntrust);
    // The paging hint is for the two paged tabs only.
    EXPECT_TRUE(window->pageHint()->isVisible());
    ClickTab(TfrmQueryHisdata::TabBank);
    EXPECT_FALSE(window->pageHint()->isVisible());
    ClickTab(TfrmQueryHisdata::TabBusin);
    EXPECT_TRUE(window->pageHint()->isVisible());
}

TEST_F(historyWindow, TheKeysGoFromTheDatesToQueryAndEnterInADateQueries) {
    QApplication::setActiveWindow(window.get());
    // focusWidget() gives null while no window of the application is active, so the focus checks
    // below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto focused = [] { return QApplication::focusWidget(); };
    ASSERT_EQ(focused(), window->startPicker(TfrmQueryHisdata::TabEntrust));

    // Tab walks a date's parts, then goes on to the next field and to "查询".
    std::vector<QWidget*> visited;
    // The limit of 8 presses ends the loop if the button is never reached; the asserts after it
    // then report the failure.
    for (int presses = 0; presses < 8 && focused() != nullptr &&
                          focused()->objectName() != QLatin1String("btnQueryEntrust");
         ++presses) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        visited.push_back(focused());
    }
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("btnQueryEntrust"));
    // Finding the end date among the stops shows that Tab did not jump over it on the way to the
    // button.
    EXPECT_NE(
        std::find(visited.begin(), visited.end(), window->endPicker(TfrmQueryHisdata::TabEntrust)),
        visited.end());
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_EQ(host.queries.size(), 1u);
    EXPECT_EQ(host.queries[0].function, 1505);

    // Enter in a date field asks at once.
    clock->advance(1000);
    // Shift+Tab from the button leads back to the end date. The clock was moved a full second
    // before this, so the query guard does not hold the Enter that follows.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window->endPicker(TfrmQueryHisdata::TabEntrust));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(host.queries.size(), 2u);
    EXPECT_EQ(host.queries[1].function, 1505);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(historyWindow, QueryOfDealsOverThreeDaysAsksForTheFirstPage) {
    StringGrid* deals = window->gridOf(TfrmQueryHisdata::TabBusin);
    // Plants the value that marks appended pages, so that the check for 0 below proves the query
    // has reset it.
    ControlTag::setTag(deals, 10);
    Pick(TfrmQueryHisdata::TabBusin, QDate(2024, 1, 2), QDate(2024, 1, 4));
    ClickQuery(TfrmQueryHisdata::TabBusin);
    ASSERT_EQ(host.queries.size(), 1u);
    // Dates travel as yyyymmdd numbers, and the position text of eight nines asks for the first
    // page.
    EXPECT_EQ(host.queries[0],
              (FakeQueryDialogHost::HistoryQuery{1507, 20240102, 20240104, "99999999"}));
    EXPECT_EQ(ControlTag::tag(deals), 0) << "the first page replaces the rows";
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(historyWindow, SecondQueryWithinASecondIsRefusedOnAnyTab) {
    Pick(TfrmQueryHisdata::TabEntrust, kTrading.addDays(-3), kTrading); // refused by a date
    ClickQuery(TfrmQueryHisdata::TabEntrust);
    // At 900 ms the guard still holds, even though the first click was refused for its dates and
    // was made on another tab.
    clock->advance(900);
    ClickQuery(TfrmQueryHisdata::TabBank);
    // Makes exactly 1000 ms since the first click, which is enough. The refused click at 900 ms
    // has not restarted the guard, or only 100 ms would have passed.
    clock->advance(100);
    ClickQuery(TfrmQueryHisdata::TabBank);
    EXPECT_EQ(Texts(), (std::vector<QString>{
                           QStringLiteral("查询结束日期不能大于等于当前日期"),
                           QStringLiteral("请不要在短时间内频繁执行查历史操作，请稍候重试！")}));
    EXPECT_EQ(boxes->shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes->shown()[1].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("操作提示"));
    // Of the three clicks only the last reaches the host.
    ASSERT_EQ(host.queries.size(), 1u);
    EXPECT_EQ(host.queries[0].function, 418);
}

TEST_F(historyWindow, ReopeningResetsTheGuardAndALinkDownRefusesFirst) {
    ClickQuery(TfrmQueryHisdata::TabEntrust);
    // The clock stands still between the two queries, so the second gets through only because
    // reopening clears the guard.
    window->hide();
    window->show();
    ClickQuery(TfrmQueryHisdata::TabEntrust);
    EXPECT_EQ(host.queries.size(), 2u);
    host.tradeLinkUp = false;
    // Five seconds rule out the guard as the cause, so the refusal has to come from the broken
    // link.
    clock->advance(5000);
    ClickQuery(TfrmQueryHisdata::TabEntrust);
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("交易服务器断开连接，请稍候重试！")});
    EXPECT_EQ(host.queries.size(), 2u);
}

TEST_F(historyWindow, PageDownOnTheLastRowAsksForTheNextPageToAppend) {
    StringGrid* entrusts = window->gridOf(TfrmQueryHisdata::TabEntrust);
    // Row 0 is the header, which makes row 3 the last data row.
    entrusts->setRowCount(4);
    // The hint is the position from which the next page continues; it is passed on unchanged in
    // the request.
    ControlTag::setHint(entrusts, QStringLiteral("P0050"));
    Pick(TfrmQueryHisdata::TabEntrust, QDate(2024, 1, 2), QDate(2024, 1, 4));
    entrusts->setFocus();
    // Cells are addressed by column first, then row.
    entrusts->setCurrentCell(0, 2);
    QTest::keyClick(entrusts, Qt::Key_PageDown);
    entrusts->setCurrentCell(0, 3);
    // The 1000 ms guard does not hold the next page.
    QTest::keyClick(entrusts, Qt::Key_Down);
    ASSERT_EQ(host.queries.size(), 1u);
    EXPECT_EQ(host.queries[0],
              (FakeQueryDialogHost::HistoryQuery{1505, 20240102, 20240104, "P0050"}));
    // 10 marks the coming rows as an addition to those in the grid, where a fresh query leaves 0.
    EXPECT_EQ(ControlTag::tag(entrusts), 10);
    // The position is used up by the request, so pressing the key again cannot ask for the same
    // page twice.
    EXPECT_TRUE(ControlTag::hint(entrusts).isEmpty());
    // Without a position text nothing more is asked.
    QTest::keyClick(entrusts, Qt::Key_PageDown);
    EXPECT_EQ(host.queries.size(), 1u);
}

TEST_F(historyWindow, NextPageStopsAtTheRateCheckAndOnTheTransferTab) {
    for (int tab : {TfrmQueryHisdata::TabBusin, TfrmQueryHisdata::TabBank}) {
        ClickTab(tab);
        StringGrid* grid = window->gridOf(tab);
        ControlTag::setHint(grid, QStringLiteral("P1"));
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        // The two rounds stop for different reasons: deals because the rate check says no,
        // transfers although it says yes, since that tab has no paging.
        host.queryRateAllows = tab == TfrmQueryHisdata::TabBank;
        QTest::keyClick(grid, Qt::Key_PageDown);
        // A page that was not asked for keeps its position; clearing it would lose the place to
        // continue from.
        EXPECT_EQ(ControlTag::hint(grid), QStringLiteral("P1"));
    }
    EXPECT_TRUE(host.queries.empty());
}

TEST_F(historyWindow, FeeColumnFollowsTheFirstFunctionFlag) {
    // Takes the window as a parameter so that the same measurement serves the fixture's window and
    // a second one. A width of 0 means the column is hidden.
    const auto feeWidth = [](const TfrmQueryHisdata& w) {
        const StringGrid* deals = w.gridOf(TfrmQueryHisdata::TabBusin);
        return deals->columnWidthOf(deals->columnByName(QStringLiteral("FareFee")));
    };
    EXPECT_EQ(feeWidth(*window), 0);
    host.feeFlag = true;
    // Builds a new window after the flag is set, so the column is measured on a window that saw
    // the flag from its construction on.
    EXPECT_GT(feeWidth(TfrmQueryHisdata(host)), 0);
}

TEST_F(historyWindow, ExportReportsWrittenAndFailedButNotCancelled) {
    StringGrid* deals = window->gridOf(TfrmQueryHisdata::TabBusin);
    // 1 is a written file, 0 a failure and -1 a cancelled export. Three runs therefore leave two
    // boxes, the cancelled one staying silent.
    for (int result : {1, 0, -1}) {
        host.exportResult = result;
        window->mniExportClick(deals);
    }
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("数据导出成功！"),
                                             QStringLiteral("数据导出失败！")}));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(boxes->shown()[1].icon, MessageIcon::Error);
    EXPECT_EQ(host.exported, (std::vector<StringGrid*>{deals, deals, deals}));
}

TEST_F(historyWindow, SideStatusAndBandColours) {
    StringGrid* entrusts = window->gridOf(TfrmQueryHisdata::TabEntrust);
    entrusts->setRowCount(4);
    // Columns are found by their tag rather than by position, so the test holds if they are
    // reordered. The deals grid has its side column under tag 5, not 4.
    const int side = entrusts->columnByTag(4);
    const int status = entrusts->columnByTag(10);
    entrusts->setCell(side, 1, QStringLiteral("买入"));
    // The leading space is deliberate: the sell colour has to be found despite it.
    entrusts->setCell(side, 2, QStringLiteral(" 卖出"));
    entrusts->setCell(status, 1, QStringLiteral("已成"));
    EXPECT_EQ(entrusts->cellStyle(side, 1).foreground, QColor(128, 0, 0));
    EXPECT_EQ(entrusts->cellStyle(side, 2).foreground, QColor(0, 128, 0));
    // Row 3 has no side text and falls back to black.
    EXPECT_EQ(entrusts->cellStyle(side, 3).foreground, QColor(Qt::black));
    EXPECT_EQ(entrusts->cellStyle(status, 1).foreground, QColor(0, 0, 255));
    // Bands alternate by row: row 2 is shaded and row 3 is not.
    EXPECT_EQ(entrusts->cellStyle(0, 2).background, QColor(245, 245, 245));
    EXPECT_NE(entrusts->cellStyle(0, 3).background, QColor(245, 245, 245));
    StringGrid* deals = window->gridOf(TfrmQueryHisdata::TabBusin);
    deals->setCell(deals->columnByTag(5), 1, QStringLiteral("卖出"));
    EXPECT_EQ(deals->cellStyle(deals->columnByTag(5), 1).foreground, QColor(0, 128, 0));
}

TEST_F(historyWindow, HeaderClickSortsAndAQueryClearsTheArrow) {
    StringGrid* deals = window->gridOf(TfrmQueryHisdata::TabBusin);
    ClickTab(TfrmQueryHisdata::TabBusin);
    // One header row and two data rows, filled in descending order so that an ascending sort has
    // to swap them.
    deals->setRowCount(3);
    deals->setCell(0, 1, QStringLiteral("D2"));
    deals->setCell(0, 2, QStringLiteral("D1"));
    QHeaderView* header = deals->horizontalHeader();
    // Aims 5 pixels inside the left edge of the first section, at half the header's height. The
    // position is taken from the header, so it follows any scrolling.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(deals->cell(0, 1), QStringLiteral("D1"));
    EXPECT_TRUE(header->isSortIndicatorShown());
    ClickQuery(TfrmQueryHisdata::TabBusin);
    // An arrow left standing would claim an order that newly queried rows need not have.
    EXPECT_FALSE(header->isSortIndicatorShown());
}

class EnglishHistoryWindow : public LanguageFolder {};

TEST_F(EnglishHistoryWindow, CaptionsHeadersAndFaultsComeFromTheLanguageLibrary) {
    // Comes before the window is built, so that captions, headers and messages are all looked up
    // in the prepared language.
    prepare(1033, true);
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeQueryDialogHost host;
    TfrmQueryHisdata window(host);
    window.setTradingDate(kTradingDate);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("History"));
    EXPECT_EQ(window.pages()->tabText(TfrmQueryHisdata::TabBusin), QStringLiteral("Past deals"));
    EXPECT_EQ(window.gridOf(TfrmQueryHisdata::TabBusin)->headerText(0), QStringLiteral("Deal no"));
    EXPECT_EQ(window.gridOf(TfrmQueryHisdata::TabBank)->headerText(2), QStringLiteral("Amount"));
    // Only the start is moved. The end still stands on 4 January from show(), so 27 December makes
    // a span of 8 days, one too many.
    window.startPicker(TfrmQueryHisdata::TabEntrust)->setDate(kTrading.addDays(-9));
    window.btnQueryClick(TfrmQueryHisdata::TabEntrust);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("The range cannot be longer than 7 days"));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Information"));
    // The side colours look for the translated words.
    StringGrid* entrusts = window.gridOf(TfrmQueryHisdata::TabEntrust);
    entrusts->setCell(entrusts->columnByTag(4), 1, QStringLiteral("Sell"));
    EXPECT_EQ(entrusts->cellStyle(entrusts->columnByTag(4), 1).foreground, QColor(0, 128, 0));
}

} // namespace
