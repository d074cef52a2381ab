/*
 * Runs the whole main window against a test peer with outside libraries copied or linked into its
 * program folder, and checks that their pages, orders and figures work as a user meets them. Each
 * test puts its library in place before LogInAndStartUp, because binding happens after the login.
 * From then on it acts through clicks, keys and menu choices or moves the peer's market price, and
 * pumps events until the window or the peer's record shows the result. The record of received
 * requests is the common evidence: function number and marker tell who asked, and counts taken
 * beforehand separate new requests from old ones.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <thread>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "AppPaths.h"
#include "ConditionServer.h"
#include "EntrustPlugins.h"
#include "EventPump.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IOrderRoad.h"
#include "IRefreshThread.h"
#include "ITradeCard.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainWindowParts.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "OrderPanel.h"
#include "OutsideLibraryHost.h"
#include "PeerData.h"
#include "PeerLoginFixture.h"
#include "QuotePages.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShownTabs.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TAutoCode.h"
#include "TBatchOrder.h"
#include "TPasswordEdit.h"
#include "TRealPL.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TfrmQueryBill.h"
#include "TradeCardManager.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

// The outside libraries in the running program: the stand-ins in the program folder bind
// after the demo account's login, and their orders and pushes travel through the test
// peer.
namespace {

using namespace std::chrono_literals;

// Adds to the login fixture what these tests share: putting a library in the program folder,
// counting the peer's requests, and waiting for the margin settings that several pages depend on.
class OutsideLibrariesWithPeer : public PeerLoginTest {
protected:
    // Requests of this function the peer received (with this marker, unless 0).
    int Requests(int functionNo, int marker) const {
        // Each comparison adds 0 or 1. Marker 0 stands for any marker, so the result then includes
        // requests of the program itself as well as those of a library.
        int found = 0;
        for (const TestPeer::Request& request : peer->Received())
            found += request.functionNo == functionNo && (marker == 0 || request.marker == marker);
        return found;
    }

    void Install(const char* name) {
        // QFile::copy does not overwrite and returns false when the source is missing, so both
        // cases stop here instead of showing up later as a library that is not bound.
        ASSERT_TRUE(QFile::copy(
            QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath(QString::fromLatin1(name)),
            inProgram(QString::fromLatin1(name))));
    }

    // The margin settings are in: the exchange pages show their contracts.
    static bool MarginsArrived(TfrmMain& window) {
        // Row 0 of a StringGrid is its heading, so the search starts at 1. SR2501 serves as the
        // sign that the rows are in, and the cell is trimmed before the comparison.
        return pumpEventsUntil([&] {
            const StringGrid& grid = window.Quotes()->Grid(1);
            for (int row = 1; row < grid.rowCount(); ++row)
                if (grid.cell(grid.columnByName(QStringLiteral("Code")), row).trimmed() ==
                    QLatin1String("SR2501"))
                    return true;
            return false;
        });
    }

    static bool TabVisible(TfrmMain& window, const char* page) {
        // Looks the page up by object name, not by position. A page that does not exist gives
        // false just as a hidden one does.
        TradeQueryPages* pages = window.TradePages();
        for (int index = 0; index < pages->count(); ++index)
            if (pages->widget(index)->objectName() == QLatin1String(page))
                return TabShown(*pages, index);
        return false;
    }
};

const TestPeer::Request* LastRequest(const std::vector<TestPeer::Request>& received,
                                     int functionNo) {
    // The result points into the vector passed in. Callers therefore keep the copy from Received()
    // in a local variable for as long as they use the pointer.
    const TestPeer::Request* found = nullptr;
    for (const TestPeer::Request& request : received)
        if (request.functionNo == functionNo)
            found = &request;
    return found;
}

QString TableCell(QWidget& window, const char* table, int row, int column) {
    // A missing table, a row not there yet and a cell without an item all give an empty string, so
    // the function can be polled while the table fills. Rows count from 0 here, unlike in
    // StringGrid.
    const auto* grid = window.findChild<QTableWidget*>(QString::fromLatin1(table));
    const QTableWidgetItem* item =
        grid && row < grid->rowCount() ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

QString StatusOf(QWidget& form, int row) {
    // Column 8 of the condition table holds the state text. The result is empty until the row
    // exists, which lets the test poll it.
    const auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdConditions"));
    const QTableWidgetItem* item = grid && row < grid->rowCount() ? grid->item(row, 8) : nullptr;
    return item ? item->text() : QString();
}

// Submits a condition through the library's form, then moves the market so that the peer fires it,
// and follows the state text from submitted to triggered.
TEST_F(OutsideLibrariesWithPeer, ServerConditionOrderIsPlacedAndItsPushesShow) {
    Install(ConditionServer::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ConditionServer* server = window.OutsideLibraries().ConditionServerLibrary();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->IsBound());
    // The tabs depend on what is bound: the two pages of the condition server show, the program's
    // own condition page is hidden, and the batch page is hidden because its library was not
    // installed.
    EXPECT_TRUE(TabVisible(window, "tsServerCondition"));
    EXPECT_TRUE(TabVisible(window, "tsLoseGet"));
    EXPECT_FALSE(TabVisible(window, "tsCondition"));
    EXPECT_FALSE(TabVisible(window, "tsBatch"));
    // Setup done listed the account's conditions.
    ASSERT_TRUE(peer->WaitForRequests(1092, 1, 5s));

    window.TradePages()->setCurrentWidget(
        window.TradePages()->findChild<QWidget*>(QStringLiteral("tsServerCondition")));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmServerCondition"));
    ASSERT_NE(form, nullptr);
    // The market starts at 3050, above the trigger of 3000, so a condition of "at or below" is not
    // met at the moment it is submitted.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    for (auto [name, text] : {std::pair{"edtCode", "m2501"}, std::pair{"edtTriggerPrice", "3000"},
                              std::pair{"edtPrice", "3001"}, std::pair{"edtAmount", "2"}})
        QTest::keyClicks(form->findChild<QLineEdit*>(QString::fromLatin1(name)),
                         QString::fromLatin1(text));
    form->findChild<QComboBox*>(QStringLiteral("cbbCondition"))->setCurrentIndex(1); // <=
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSubmit")), Qt::LeftButton);

    // The lambda runs at once and returns a copy of the first condition request. If there is none
    // it returns a blank Request, which the assertion on the function number catches.
    const auto placed = [&] {
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == 1090)
                return request;
        return TestPeer::Request{};
    }();
    ASSERT_EQ(placed.functionNo, 1090);
    EXPECT_EQ(placed.marker, -999999);
    EXPECT_EQ(placed.fields.at("condition_type"), "2");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblState"))->text(),
              QStringLiteral("条件单已提交，编号：1"));
    EXPECT_EQ(StatusOf(*form, 0), QStringLiteral("已提交"));

    // The market reaches the trigger: the peer places the order and pushes the state.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2995));
    ASSERT_TRUE(
        pumpEventsUntil([&] { return StatusOf(*form, 0).startsWith(QStringLiteral("已触发")); }));
    // The book is read only after the state has changed, so its last entry is the order placed by
    // the trigger at 2995, and its number must be the one in the text.
    const auto orders = peer->Orders().Entrusts("80001");
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(StatusOf(*form, 0),
              QStringLiteral("已触发，委托号：%1").arg(orders.back().entrustNo));
}

// Adds one order to the batch page and sends it, then checks that it left with the batch library's
// marker and that the row shows the number given by the peer.
TEST_F(OutsideLibrariesWithPeer, BatchOrderGoesOutThroughTheBatchLibrary) {
    Install(TBatchOrder::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    TBatchOrder* batch = window.OutsideLibraries().BatchOrderLibrary();
    ASSERT_TRUE(batch && batch->IsBound());
    EXPECT_TRUE(TabVisible(window, "tsBatch"));
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageBatch);
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmBatchOrder"));
    ASSERT_NE(form, nullptr);
    // Showing the batch page is not enough by itself: the receiving side has its own published
    // state, and the test goes on only when that says the batch page wants quotes.
    ASSERT_TRUE(
        pumpEventsUntil([&] { return window.Links().Receiving().Modes().batchWantsQuotes; }));
    for (auto [name, text] : {std::pair{"edtCode", "m2501"}, std::pair{"edtPrice", "3001"},
                              std::pair{"edtAmount", "1"}})
        QTest::keyClicks(form->findChild<QLineEdit*>(QString::fromLatin1(name)),
                         QString::fromLatin1(text));
    // The row added next takes its exchange "F2" from the margin data, so these have to be there
    // before the click on the add button.
    ASSERT_TRUE(MarginsArrived(window));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
    EXPECT_EQ(TableCell(*form, "grdBatch", 0, 1), QStringLiteral("F2"))
        << "the margin row names the exchange";
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSendAll")), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return TableCell(*form, "grdBatch", 0, 7).startsWith(QStringLiteral("已委托"));
    })) << TableCell(*form, "grdBatch", 0, 7).toStdString();
    const auto received = peer->Received();
    // The pointer refers to the local copy above and stays valid while the peer goes on recording.
    const TestPeer::Request* order = LastRequest(received, 1004);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->marker, TBatchOrder::Marker);
    EXPECT_EQ(order->fields.at("contract_code"), "m2501");
    EXPECT_EQ(order->fields.at("futu_entrust_price"), "3001");
    // The order is found by contract, price and lots, not by its place in the book, since the
    // account may hold other orders. If none matches, the number stays 0 and the comparison below
    // fails.
    int entrustNo = 0;
    for (const auto& entrust : peer->Orders().Entrusts("80001"))
        if (entrust.code == "m2501" && entrust.price == 3001 && entrust.lots == 1)
            entrustNo = entrust.entrustNo;
    EXPECT_EQ(TableCell(*form, "grdBatch", 0, 7),
              QStringLiteral("已委托，委托号：%1").arg(entrustNo));
    // The answer has to update the row that was sent; a second row would mean that it was entered
    // as a new order.
    EXPECT_EQ(form->findChild<QTableWidget*>(QStringLiteral("grdBatch"))->rowCount(), 1);
}

// Pushes are routed on the kit's event thread by the page the user shows: that thread
// reads what the UI thread published, never the tab widget (the thread sanitizer run
// checks the hand-over while the user moves between the pages).
TEST_F(OutsideLibrariesWithPeer, TheReceivingThreadFollowsTheBatchPageTheUserShows) {
    Install(TBatchOrder::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(TabVisible(window, "tsBatch"));
    // -1 is neither of the two values the thread stores, so a wait can succeed only after the
    // thread has really read the state once.
    std::atomic<int> seen{-1};
    std::atomic<bool> stop{false};
    // The thread does nothing but read the published modes in a tight loop, so that its reads fall
    // into the moments when the UI thread writes them.
    std::thread receiver([&] {
        while (!stop.load())
            seen.store(window.Links().Receiving().Modes().batchPageActive ? 1 : 0);
    });
    TradeQueryPages* pages = window.TradePages();
    // The batch page is visited twice with other pages after it, so the flag must go on and off
    // again, not just be set once.
    for (const int page : {TradeQueryPages::PageBatch, TradeQueryPages::PageEntrust,
                           TradeQueryPages::PageBatch, TradeQueryPages::PageQueryHold}) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(page).center());
        EXPECT_EQ(pages->currentIndex(), page);
        const int expected = page == TradeQueryPages::PageBatch ? 1 : 0;
        // An EXPECT and not an ASSERT: leaving the function here would destroy a thread that has
        // not been joined, which ends the whole program.
        EXPECT_TRUE(pumpEventsUntil([&] { return seen.load() == expected; })) << "page " << page;
    }
    // The loop ends only through this flag, so it has to be set before the join. The join in turn
    // must come before the window goes, because the thread reads from it.
    stop.store(true);
    receiver.join();
}

// A position refresh that never asks: the fund queries counted are the answers' own.
class StillRefresh : public IRefreshThread {
public:
    void Stop() override {}
};

// Checks an order of requests: after an order's answer the funds (1508) are asked for first and
// the list of orders (1504) after them.
TEST_F(OutsideLibrariesWithPeer, AnOrdersAnswerAsksForTheFundForTheProfitLibrary) {
    Install(TRealPL::FileName);
    MainWindowParts parts = MainWindowParts::standard();
    // The replacement has to be in the parts before they are moved into the window. With the
    // normal refresh running, a fund query of its own could come between and hide a wrong order.
    parts.positionRefresh = [](IRefreshHost&) { return std::make_unique<StillRefresh>(); };
    TfrmMain window(std::move(parts));
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    ASSERT_TRUE(ShowToTrade(window));
    ASSERT_TRUE(pumpEventsUntil([&] { return Requests(1503, TRealPL::Marker) > 0; }));

    // A buy of 1 lot of m2501 at 3000, below the market: it rests.
    OrderPanel& panel = *window.EntrustPanel();
    EnterContractCode(panel, QStringLiteral("m2501"));
    // The up limit is filled by the contract's answer, so a text there means the answer has
    // arrived. Typing the price earlier could have it overwritten by what the answer fills in.
    ASSERT_TRUE(pumpEventsUntil([&] { return !panel.lbledtUpLimit->text().trimmed().isEmpty(); }));
    TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QStringLiteral("3000"), QStringLiteral("1"));
    const std::size_t orders = peer->Orders().Entrusts("80001").size();
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);

    ASSERT_TRUE(pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > orders; }))
        << Diagnosis();
    EXPECT_EQ(peer->Orders().Entrusts("80001").back().price, 3000);
    // What the answer asks for, in the order it asks: the fund, then the orders.
    const auto afterTheOrder = [&] {
        std::vector<int> asked;
        bool placed = false;
        // Requests before the first order are skipped, since the login and start-up also ask for
        // funds and orders. What is left is in the sequence in which the peer received it.
        for (const TestPeer::Request& request : peer->Received()) {
            placed = placed || request.functionNo == 1004;
            if (placed && (request.functionNo == 1508 || request.functionNo == 1504))
                asked.push_back(request.functionNo);
        }
        return asked;
    };
    // The wait is for 1504, the later of the two. Once it is there, the first entry of the list
    // can no longer change and shows which was asked first.
    ASSERT_TRUE(pumpEventsUntil([&] {
        const std::vector<int> asked = afterTheOrder();
        return std::find(asked.begin(), asked.end(), 1504) != asked.end();
    })) << Diagnosis();
    const std::vector<int> asked = afterTheOrder();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 1508) << "the orders were asked for before the fund";
}

// Moves the price of a held contract up and down and checks both places that show the profit: the
// column in the position grid and the library's own line.
TEST_F(OutsideLibrariesWithPeer, ProfitColumnMovesWithTheQuotes) {
    Install(TRealPL::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_TRUE(panel && panel->isVisibleTo(&window));
    // After the margins the library asks for the positions with its marker.
    ASSERT_TRUE(pumpEventsUntil([&] {
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == 1503 && request.marker == TRealPL::Marker)
                return true;
        return false;
    }));
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
    auto* grid = window.TradePages()->findChild<StringGrid*>(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(grid, nullptr);
    // RowHolding gives a row above 0 when the contract is found, as row 0 is the heading. Until
    // then the text is empty, so the lambda can be polled.
    const auto profitOfM2501 = [&] {
        const int row = RowHolding(*grid, "ContractCode", QStringLiteral("m2501"));
        return row > 0 ? grid->cell(grid->columnByName(QStringLiteral("HoldProfit")), row)
                       : QString();
    };
    ASSERT_TRUE(pumpEventsUntil([&] { return !profitOfM2501().isEmpty(); }));
    // Long 2 lots at 3050, 10 a lot.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    // (3100 - 3050) x 2 lots x 10 = 1000, shown with a thousands separator and two decimals.
    ASSERT_TRUE(pumpEventsUntil([&] { return profitOfM2501() == QLatin1String("1,000.00"); }))
        << profitOfM2501().toStdString();
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3040));
    // (3040 - 3050) x 2 lots x 10 = -200, so a loss has to come through with its sign.
    ASSERT_TRUE(pumpEventsUntil([&] { return profitOfM2501() == QLatin1String("-200.00"); }))
        << profitOfM2501().toStdString();
    // The library's own line follows the quotes too, and is wide enough for its text
    // now that it is longer than the "-" it started with.
    auto* line = panel->findChild<QLabel*>(QStringLiteral("lblProfit"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return line->text() != QStringLiteral("实时盈亏：-"); }));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("实时盈亏：")))
        << line->text().toStdString();
    EXPECT_TRUE(line->isVisibleTo(&window));
    // A label that kept the width of its first short text would cut the longer one off, so the
    // width is held against what the present text needs.
    EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
}

// The amount the real-P/L line shows; NaN while it shows none.
double ProfitLineValue(const QLabel& line) {
    // Cuts off the caption by its length and converts the rest. The "-" shown at the start is no
    // number and gives NaN, which a caller can tell from a profit of 0.
    bool number = false;
    const double value = line.text().mid(QStringLiteral("实时盈亏：").size()).toDouble(&number);
    return number ? value : std::nan("");
}

// The library follows a burst of quotes at the screen's pace: what it shows at the end,
// in the position grid and on its own line, is the burst's last price, and stays.
TEST_F(OutsideLibrariesWithPeer, TheProfitFollowsTheLastQuoteOfABurst) {
    Install(TRealPL::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    ASSERT_TRUE(pumpEventsUntil([&] { return Requests(1503, TRealPL::Marker) > 0; }));
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
    auto* grid = window.TradePages()->findChild<StringGrid*>(QStringLiteral("AdvGridQueryHold"));
    auto* line = window.findChild<QLabel*>(QStringLiteral("lblProfit"));
    ASSERT_TRUE(grid && line);
    const auto profitOfM2501 = [&] {
        const int row = RowHolding(*grid, "ContractCode", QStringLiteral("m2501"));
        return row > 0 ? grid->cell(grid->columnByName(QStringLiteral("HoldProfit")), row)
                       : QString();
    };
    const auto lineValue = [&] { return ProfitLineValue(*line); };
    // Long 2 lots at 3050, 10 a lot; the other contracts' prices stand still.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    ASSERT_TRUE(pumpEventsUntil([&] { return profitOfM2501() == QLatin1String("1,000.00"); }))
        << profitOfM2501().toStdString();
    // The line's figure can contain the profit of other held contracts as well, so the test keeps
    // this starting value and compares differences, not totals.
    const double before = lineValue();
    ASSERT_FALSE(std::isnan(before)) << line->text().toStdString();
    // The prices follow each other without any events pumped between them, so the program meets
    // several quotes at once. Only the last one, 3040, may decide what stays on the screen.
    for (const double price : {3090.0, 3080.0, 3070.0, 3060.0, 3040.0})
        ASSERT_TRUE(peer->SetMarketPrice("m2501", price));
    ASSERT_TRUE(pumpEventsUntil([&] { return profitOfM2501() == QLatin1String("-200.00"); }))
        << profitOfM2501().toStdString();
    // For m2501 the profit goes from 1000 to -200, a change of -1200. The line must have it as
    // soon as the grid has, as there is no further wait here.
    EXPECT_NEAR(lineValue() - before, -1200, 0.001) << line->text().toStdString();
    // Nothing older comes after it.
    const QString shown = line->text();
    // The condition is never true, so this just runs the event loop until the time is up. A late
    // update from an earlier price of the burst would show itself in that span.
    pumpEventsUntil([] { return false; }, 200);
    EXPECT_EQ(profitOfM2501(), QStringLiteral("-200.00"));
    EXPECT_EQ(line->text(), shown);
}

// Clicks the two entrust buttons of the tool bar in turn; after each one the profit panel must be
// visible and both the funds and the library's positions must be asked for again.
TEST_F(OutsideLibrariesWithPeer, OpeningAnEntrustWindowShowsTheProfitLineAndComputesItAfresh) {
    Install(TRealPL::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    const auto count = [this](int functionNo, int marker) { return Requests(functionNo, marker); };
    ASSERT_TRUE(pumpEventsUntil([&] { return count(1503, TRealPL::Marker) > 0; }));
    QToolBar* fast = window.Menus()->tlbFast();
    for (const char* button : {"btnCommEntrust", "btnNormalEntrust"}) {
        SCOPED_TRACE(button);
        QAction* action = fast->findChild<QAction*>(QString::fromLatin1(button));
        ASSERT_TRUE(action && action->isVisible());
        // The action itself cannot be clicked; the tool bar makes a widget for it, and the mouse
        // click goes to that.
        QWidget* shown = fast->widgetForAction(action);
        ASSERT_NE(shown, nullptr);
        // The counts are taken anew before each click, because start-up and the previous button
        // have already caused requests of the same kind.
        const int funds = count(1508, 0);
        const int positions = count(1503, TRealPL::Marker);
        QTest::mouseClick(shown, Qt::LeftButton);
        // The panel shows, the funds are asked and the library asks for its positions.
        EXPECT_TRUE(pumpEventsUntil([&] {
            return count(1508, 0) > funds && count(1503, TRealPL::Marker) > positions;
        })) << Diagnosis();
        QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlPL"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisibleTo(&window));
    }
}

// The user reads the line where it stands: nothing of the window lies over its middle.
::testing::AssertionResult ShowsOnScreen(QWidget& window, QWidget* widget) {
    // A widget without area is refused first, since the centre of an empty rectangle says nothing
    // about what the user sees.
    if (widget == nullptr || !widget->isVisibleTo(&window) || widget->rect().isEmpty())
        return ::testing::AssertionFailure() << "hidden or empty";
    const QPoint middle = widget->mapTo(&window, widget->rect().center());
    QWidget* top = window.childAt(middle);
    // childAt gives the topmost visible child at the point. A child of the widget itself counts as
    // the widget being in sight, anything else as covering it. Only the middle is tested, so a
    // covered edge goes unnoticed.
    if (top != widget && !widget->isAncestorOf(top))
        return ::testing::AssertionFailure()
               << "covered by " << (top ? top->objectName().toStdString() : "nothing");
    return ::testing::AssertionSuccess();
}

// Paint events of the widgets watched, by widget.
class PaintCounter : public QObject {
public:
    // Each widget starts at 0, so one that is never painted still has an entry. Qt drops an event
    // filter when the filter object is destroyed, so the counter may go before the widgets it
    // watches.
    explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            counts[widget] = 0;
            widget->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++counts[static_cast<QWidget*>(watched)];
        // Returning false passes the event on, so the widgets still paint and the counter does not
        // change what it measures.
        return false;
    }
    std::map<QWidget*, int> counts;
};

// Each quote of a held contract changes the profit line: the line repaints, the library's
// window and the panel it stands on do not.
TEST_F(OutsideLibrariesWithPeer, ANewProfitRepaintsTheLineAlone) {
    Install(TRealPL::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    ASSERT_TRUE(pumpEventsUntil([&] { return Requests(1503, TRealPL::Marker) > 0; }));
    auto* line = window.findChild<QLabel*>(QStringLiteral("lblProfit"));
    auto* library = window.findChild<QWidget*>(QStringLiteral("frmRealPL"));
    ASSERT_TRUE(line && library && library->parentWidget());
    ASSERT_TRUE(ShowsOnScreen(window, line));
    const auto lineValue = [&] { return ProfitLineValue(*line); };
    // Long 2 lots of m2501, 10 a lot: a tick of 1 moves the profit by 20.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    ASSERT_TRUE(pumpEventsUntil([&] { return !std::isnan(lineValue()); }))
        << line->text().toStdString();
    // Lets the repaints of start-up and of the move to 3100 finish first; otherwise they would be
    // counted as caused by the ticks below.
    pumpEventsUntil([] { return false; }, 300);
    const double start = lineValue();
    // The size is kept because a label that grows makes its surroundings repaint, and then the
    // zero counts expected below would not hold.
    const QSize size = line->size();
    PaintCounter paints{line, library, library->parentWidget()};
    for (int tick = 1; tick <= 4; ++tick) {
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100 + tick));
        // After tick 3, for example, the price is 3103 and the profit must have risen by 3 x 20 =
        // 60. The 0.001 allows for rounding of floating point values.
        ASSERT_TRUE(pumpEventsUntil([&] { return lineValue() - start >= 20 * tick - 0.001; }))
            << line->text().toStdString();
        // Gives the paint event time to be delivered before the next price. Qt merges updates that
        // are still pending, and four changes could then end in fewer than four paints.
        pumpEventsUntil([] { return false; }, 50);
    }
    ASSERT_EQ(line->size(), size) << "the line widened for a new form of its text";
    EXPECT_GE(paints.counts[line], 4);
    EXPECT_EQ(paints.counts[library], 0);
    EXPECT_EQ(paints.counts[library->parentWidget()], 0);
}

// From the menu, with the general entrust window really loaded: the P/L line keeps its
// place beside the window, and each opening asks for the funds and computes it afresh.
TEST_F(OutsideLibrariesWithPeer, TheProfitLineStaysInSightWhenTheGeneralEntrustWindowOpens) {
    Install(TRealPL::FileName);
    // The general entrust window lives in a library of its own, which is linked into the program
    // folder, not copied. Like the profit library it must be there before the login.
    ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_mervit.so"),
                            inProgram(QStringLiteral("c_mervit.so"))));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    const auto count = [this](int functionNo, int marker) { return Requests(functionNo, marker); };
    ASSERT_TRUE(pumpEventsUntil([&] { return count(1503, TRealPL::Marker) > 0; }));
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(panel, nullptr);
    auto* line = panel->findChild<QLabel*>(QStringLiteral("lblProfit"));
    ASSERT_TRUE(ShowsOnScreen(window, line));
    // The line stands under the order panel, where the user reads it after the prices.
    QWidget* builtIn = window.EntrustPanel();
    // Both corners are mapped to the window, so that widgets with different parents can be
    // compared: the top of the profit panel may not lie above the bottom of the order panel.
    EXPECT_GE(panel->mapTo(&window, QPoint(0, 0)).y(),
              builtIn->mapTo(&window, QPoint(0, builtIn->height())).y());
    // Changed in the file meanwhile: 普通委托 reads the panel's settings again.
    ASSERT_FALSE(window.LevelPriceBox()->isChecked());
    IniFile(window.Session().AccountFolder() + QStringLiteral("MyTrade.ini"))
        .writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true);
    // The order matters: the general window is opened first, so the second item has to close it
    // and bring the built-in panel back.
    for (const char* item : {"mniNCommEntrust", "NNormalEntrust"}) {
        SCOPED_TRACE(item);
        const int funds = count(1508, 0);
        const int positions = count(1503, TRealPL::Marker);
        ASSERT_TRUE(ChooseMenuItem(window, item));
        // One side is a std::string so that the texts are compared; two plain character pointers
        // would be compared by address.
        EXPECT_EQ(window.EntrustModules().GeneralMode(), item == std::string("mniNCommEntrust"));
        // The form is looked up anew on each pass. It must exist in general mode and be gone from
        // the window after the return to the normal panel.
        QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
        EXPECT_EQ(form != nullptr, window.EntrustModules().GeneralMode());
        // The window itself stays whole beside the line: its order button is in sight.
        if (form != nullptr) {
            EXPECT_TRUE(
                ShowsOnScreen(window, form->findChild<QWidget*>(QStringLiteral("btnEntrust"))));
            EXPECT_GE(panel->mapTo(&window, QPoint(0, 0)).y(),
                      form->mapTo(&window, QPoint(0, form->height())).y());
        }
        // The peer is asked for the funds, and the library (code 1) for its positions.
        EXPECT_TRUE(pumpEventsUntil([&] {
            return count(1508, 0) > funds && count(1503, TRealPL::Marker) > positions;
        })) << Diagnosis();
        EXPECT_TRUE(ShowsOnScreen(window, line));
        EXPECT_TRUE(line->text().startsWith(QStringLiteral("实时盈亏：")))
            << line->text().toStdString();
    }
    // Checked only after the loop, since it is the second item, the normal entrust, that rereads
    // the account's file.
    EXPECT_TRUE(window.LevelPriceBox()->isChecked());
    EXPECT_TRUE(ShowsOnScreen(window, window.LevelPriceBox()));
    EXPECT_TRUE(ShowsOnScreen(window, window.findChild<QWidget*>(QStringLiteral("pnlLevelPrice"))));
}

// The agent window fills the trade area: the P/L line gives way while it is open and comes
// back, computed afresh, with the built-in panel.
TEST_F(OutsideLibrariesWithPeer, TheProfitLineHidesWhileTheAgentWindowIsOpen) {
    Install(TRealPL::FileName);
    ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so"),
                            inProgram(QStringLiteral("c_sorbane.so"))));
    TfrmMain window;
    // Logs in with account 80008 instead of the fixture's usual one, as the agent window is opened
    // for this account.
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRealPL* realPL = window.OutsideLibraries().RealPLLibrary();
    ASSERT_TRUE(realPL && realPL->IsBound());
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(panel, nullptr);
    auto* line = panel->findChild<QLabel*>(QStringLiteral("lblProfit"));
    ASSERT_TRUE(ShowsOnScreen(window, line));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    ASSERT_TRUE(window.AgentModeOn());
    EXPECT_FALSE(panel->isVisibleTo(&window));
    const auto funds = [&] {
        int found = 0;
        for (const TestPeer::Request& request : peer->Received())
            found += request.functionNo == 1508;
        return found;
    };
    // Counted while the agent window is open, so that any request beyond this number belongs to
    // the return to the built-in panel and not to start-up.
    const int asked = funds();
    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    EXPECT_FALSE(window.AgentModeOn());
    EXPECT_TRUE(pumpEventsUntil([&] { return funds() > asked; })) << Diagnosis();
    EXPECT_TRUE(ShowsOnScreen(window, line));
}

// The exchange page of `contract` shown by a click on its tab, the contract's row chosen by
// a click and the quote grids' pop-up opened on it by a right click; null when one fails.
QMenu* OpenQuotePopupOn(TfrmMain& window, const char* contract) {
    QuotePages* quotes = window.Quotes();
    QTabWidget* pages = window.findChild<QTabWidget*>(QStringLiteral("pgcPrice"));
    if (!quotes || !pages)
        return nullptr;
    StringGrid& grid = quotes->Grid(1);
    int page = 0;
    // The grid may lie deeper inside a page, so the page is found by ancestry. Running to the end
    // without a match leaves page equal to count() and gives null.
    while (page < pages->count() && !pages->widget(page)->isAncestorOf(&grid))
        ++page;
    if (page == pages->count())
        return nullptr;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    // The position of a row is asked for below, and that is meaningful only once the grid is shown
    // and laid out.
    if (!pumpEventsUntil([&] { return grid.isVisible(); }))
        return nullptr;
    const int code = grid.columnByName(QStringLiteral("Code"));
    int row = 1;
    while (row < grid.rowCount() && grid.cell(code, row).trimmed() != QLatin1String(contract))
        ++row;
    if (row == grid.rowCount())
        return nullptr;
    // The grid counts its heading as row 0 but the model does not, so row 1 of the grid is row 0
    // of the model.
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, code)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    // The pop-up acts on the current row, so a click that landed elsewhere must not pass unnoticed
    // and offer another contract.
    if (grid.currentRow() != row)
        return nullptr;
    QMenu* popup = quotes->PopupMenu();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    // QTest's click delivers only the mouse press and release to the widget. The context menu
    // event that the window system would add is therefore built by hand, with the position both in
    // the viewport and on the screen.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &menuEvent);
    return pumpEventsUntil([&] { return popup->isVisible(); }) ? popup : nullptr;
}

// Adds a contract to the trade cards purely by mouse: exchange tab, row, pop-up, menu item. The
// first cell of the card table must then hold the contract of that row.
TEST_F(OutsideLibrariesWithPeer, TheQuoteGridsPopupAddsTheRowsContractToTheTradeCards) {
    Install(TradeCardManager::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmTradeCard"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(MarginsArrived(window));
    QMenu* popup = OpenQuotePopupOn(window, "SR2501");
    ASSERT_NE(popup, nullptr);
    QAction* add = popup->findChild<QAction*>(QStringLiteral("mniAddToCard_P"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible()) << "offered while the trade-card library is bound";
    // The click goes to the place where the item is drawn, so an item that is hidden or outside
    // the menu could not be chosen this way.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(add).center());
    EXPECT_TRUE(pumpEventsUntil(
        [&] { return TableCell(*form, "grdCards", 0, 0) == QLatin1String("SR2501"); }));
}

// The quote grids' pop-up offers the window's "总在最前", which turns the window's stay on top
// on and, chosen again, off.
TEST_F(OutsideLibrariesWithPeer, TheQuoteGridsPopupKeepsTheWindowOnTop) {
    // No library is installed for this test, so the item has to be offered by the program alone.
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(MarginsArrived(window));
    // Two passes with the same item: the first must set the window flag, the second must clear it
    // again, and the check mark has to follow each time.
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        QMenu* popup = OpenQuotePopupOn(window, "SR2501");
        ASSERT_NE(popup, nullptr);
        QAction* item = nullptr;
        // The item is searched by its visible text, as the user would find it, and hidden actions
        // are passed over.
        for (QAction* action : popup->actions())
            if (action->isVisible() && action->text() == QStringLiteral("总在最前"))
                item = action;
        ASSERT_NE(item, nullptr) << "no 总在最前 in the pop-up";
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        ASSERT_TRUE(pumpEventsUntil(
            [&] { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop; }));
        EXPECT_EQ(item->isChecked(), onTop);
    }
}

// The position page, turned to by its tab; the row of m2501 right-clicked where it shows and
// 添加到交易卡 chosen in its pop-up by the mouse: the card takes the row's contract.
TEST_F(OutsideLibrariesWithPeer, ThePositionGridsPopupAddsTheRowsContractToTheTradeCards) {
    Install(TradeCardManager::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The login bill, shown whenever its answer comes, would close the pop-up.
    ASSERT_TRUE(CloseLoginBill(*boxes));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmTradeCard"));
    ASSERT_NE(form, nullptr);
    TradeQueryPages* pages = window.TradePages();
    const int page = pages->indexOf(pages->findChild<QWidget*>(QStringLiteral("tsQueryHold")));
    // indexOf gives -1 for a page that was not found, which would make the click below land on no
    // tab.
    ASSERT_GE(page, 0);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    ASSERT_EQ(pages->currentIndex(), page);
    StringGrid& grid = *pages->TradeGrid(QStringLiteral("AdvGridQueryHold"));
    const int code = grid.columnByName(QStringLiteral("ContractCode"));
    int row = -1;
    // The positions arrive after the login, so the search is repeated until the row is there. Once
    // found, the row is kept and the wait goes on only for the grid to become visible.
    ASSERT_TRUE(pumpEventsUntil([&] {
        for (int at = 1; at < grid.rowCount() && row < 0; ++at)
            if (grid.cell(code, at).trimmed() == QLatin1String("m2501"))
                row = at;
        return row > 0 && grid.isVisible();
    })) << Diagnosis();
    const QModelIndex cell = grid.model()->index(row - 1, code);
    // A row outside the visible part could not be hit by a click. The row is scrolled into view
    // before its position is read, and the check that follows makes sure of it.
    grid.scrollTo(cell);
    const QPoint at = grid.visualRect(cell).center();
    ASSERT_TRUE(grid.viewport()->rect().contains(at));
    // The click activates the window, as a window manager does, so the grid takes the focus.
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(grid.currentRow(), row);
    QAction* add = pages->findChild<QAction*>(QStringLiteral("mniAddToCard_H"));
    ASSERT_NE(add, nullptr);
    // Opens the pop-up at the row's position and picks the item in it. The result is false when
    // the item is not offered.
    ASSERT_TRUE(MenuClicks::ChooseFromPopup(*grid.viewport(), at, add))
        << "添加到交易卡 is offered while the trade-card library is bound";
    EXPECT_TRUE(pumpEventsUntil(
        [&] { return TableCell(*form, "grdCards", 0, 0) == QLatin1String("m2501"); }));
}

// Sends an order from the trade card's own fields and then fills the order panel from the same
// card, so both ways out of the card are covered.
TEST_F(OutsideLibrariesWithPeer, TradeCardOrderGoesOutThroughTheMainWindow) {
    Install(TradeCardManager::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(window.OutsideLibraries().TradeCard().TradeCardBound());
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmTradeCard"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(MarginsArrived(window));
    window.OutsideLibraries().TradeCard().AddToTradeCard(QStringLiteral("m2501"));
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return TableCell(*form, "grdCards", 0, 0) == QLatin1String("m2501"); }));
    auto* lots = form->findChild<QLineEdit*>(QStringLiteral("edtAmount"));
    auto* price = form->findChild<QLineEdit*>(QStringLiteral("edtPrice"));
    // The fields may already hold a value, and typed keys are added to what is there; without
    // clearing, the "3" could become part of a longer number.
    lots->clear();
    QTest::keyClicks(lots, QStringLiteral("3"));
    price->clear();
    QTest::keyClicks(price, QStringLiteral("3002"));
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
    // The order counts as booked when the peer's list has grown beyond the number taken before the
    // click, since the account may have had orders already.
    ASSERT_TRUE(pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > before; }));
    const auto order = peer->Orders().Entrusts("80001").back();
    EXPECT_EQ(order.code, "m2501");
    EXPECT_EQ(order.bs, "1");
    EXPECT_EQ(order.kp, "1");
    EXPECT_EQ(order.lots, 3);
    EXPECT_DOUBLE_EQ(order.price, 3002);
    // The order goes on record just after it is booked.
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s));
    const auto received = peer->Received();
    const TestPeer::Request* request = LastRequest(received, 1004);
    ASSERT_NE(request, nullptr);
    // An empty marker text sets this order apart from the batch library's, which carries a marker:
    // the card hands its order to the main window, which sends it as its own.
    EXPECT_TRUE(request->markerText.empty()) << "the main window's own order";

    // Filling the panel from the card: the built-in order panel takes its fields.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnFill")), Qt::LeftButton);
    OrderPanel* panel = window.EntrustPanel();
    EXPECT_EQ(panel->cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_EQ(panel->edtEntrustPrice->text(), QStringLiteral("3002"));
}

// Long 4 with one lot in a resting close: the card's 平仓 closes the three free lots at
// once and, once the resting close's cancel is confirmed, its lot at the card's price,
// so that the position ends flat.
TEST_F(OutsideLibrariesWithPeer, TradeCardCloseAlsoClosesTheLotsOfItsCancelledCloses) {
    Install(TradeCardManager::FileName);
    // The position is laid down before the login, so the window finds four long lots at 3000 when
    // it first asks for them.
    peer->Orders().SetPosition("80001", "m2501", {4, 0, 0, 0, 3000, 0});
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmTradeCard"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(MarginsArrived(window));
    // The resting close is prepared by the window's own initialiser, and only the fields that
    // matter here are set: selling and closing one lot of m2501.
    OrderInput resting = window.Orders().InitOrderInput();
    FixedText::write(resting.contract_code, "m2501");
    FixedText::write(resting.entrust_bs, "2");
    FixedText::write(resting.futures_direction, "2");
    // A sell at 3190 with the market at 3100 finds no buyer yet, so the order stays open and ties
    // up one of the four lots.
    FixedText::write(resting.futu_entrust_price, "3190");
    FixedText::write(resting.entrust_amount, "1");
    const std::size_t booked = peer->Orders().Entrusts("80001").size();
    ASSERT_TRUE(window.OrderRoad().SendEntrust(resting, 1));
    ASSERT_TRUE(
        pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() == booked + 1; }));
    // The number is kept because the cancel expected later has to name exactly this order.
    const int restingNo = peer->Orders().Entrusts("80001").back().entrustNo;

    window.OutsideLibraries().TradeCard().AddToTradeCard(QStringLiteral("m2501"));
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return TableCell(*form, "grdCards", 0, 0) == QLatin1String("m2501"); }));
    auto* cards = form->findChild<QTableWidget*>(QStringLiteral("grdCards"));
    // The card's row is clicked to choose it, so that the close button works on m2501.
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                      cards->visualItemRect(cards->item(0, 0)).center());
    auto* side = form->findChild<QComboBox*>(QStringLiteral("cbbBS"));
    ASSERT_NE(side, nullptr);
    side->setFocus();
    QTest::keyClick(side, Qt::Key_Down); // the sell item, which closes a long position
    ASSERT_EQ(side->currentIndex(), 1);
    auto* price = form->findChild<QLineEdit*>(QStringLiteral("edtPrice"));
    price->clear();
    QTest::keyClicks(price, QStringLiteral("3102"));
    // Marks the present end of the peer's record. The resting order sent above lies before it and
    // is left out of what the close button causes.
    const std::size_t mark = peer->Received().size();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);

    const auto sent = [&] {
        std::vector<TestPeer::Request> picked;
        const auto received = peer->Received();
        // Requests on the push link are left out, and of the others only orders (1004) and cancels
        // (1005) are kept, in the sequence in which they arrived.
        for (std::size_t i = mark; i < received.size(); ++i)
            if (!received[i].pushLink &&
                (received[i].functionNo == 1004 || received[i].functionNo == 1005))
                picked.push_back(received[i]);
        return picked;
    };
    // Both conditions are needed: three requests have gone out, and no follow-up is still waiting
    // that could send another one.
    ASSERT_TRUE(pumpEventsUntil([&] { return sent().size() == 3 && window.FollowUps().Empty(); }))
        << sent().size() << Diagnosis();
    const auto requests = sent();
    // The cancel goes first. The three lots that are not tied up (4 - 1) follow at once, and the
    // last lot can go only after the cancel is confirmed.
    ASSERT_EQ(requests[0].functionNo, 1005);
    EXPECT_EQ(requests[0].fields.at("entrust_no"), std::to_string(restingNo));
    const char* const lots[] = {"3", "1"}; // the free lots, then the freed one
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_EQ(requests[i].functionNo, 1004) << i;
        EXPECT_EQ(requests[i].fields.at("contract_code"), "m2501") << i;
        EXPECT_EQ(requests[i].fields.at("entrust_bs"), "2") << i;
        EXPECT_EQ(requests[i].fields.at("futures_direction"), "2") << i;
        EXPECT_EQ(requests[i].fields.at("entrust_amount"), lots[i - 1]) << i;
        // The prices are compared as numbers, so it does not matter whether the text is "3102" or
        // "3102.000".
        EXPECT_DOUBLE_EQ(std::stod(requests[i].fields.at("futu_entrust_price")), 3102) << i;
    }
    // The closes at 3102 rest while the market is at 3100. Raising it to 3103 fills both, and 4 -
    // 3 - 1 leaves no long lot.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3103));
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    EXPECT_EQ(peer->Orders().PositionOf("80001", "m2501").longLots, 0);
    // The fills must not set off further orders: the number of requests is still three after the
    // market has moved twice.
    EXPECT_EQ(sent().size(), 3u);
}

// Enters a whole order by keyboard while the automatic code library is active, and checks at each
// step that the keys go to the field with the cursor and not into the library's list.
TEST_F(OutsideLibrariesWithPeer, KeyboardOrderWithTheAutomaticCodeLibraryTypesWhereTheCursorIs) {
    Install(TAutoCode::FileName);
    // Message boxes that come up on the way are answered with Yes, so none of them holds up the
    // order.
    boxes->setDefaultAnswer(MessageResult::Yes);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The day's bill confirmed, so that an opening order passes.
    ASSERT_TRUE(ConfirmLoginBill(window));
    ASSERT_TRUE(MarginsArrived(window));
    ASSERT_TRUE(window.OutsideLibraries().AutoCodeLibrary() &&
                window.OutsideLibraries().AutoCodeLibrary()->IsBound());
    OrderPanel& entry = *window.EntrustPanel();
    QComboBox* code = entry.cbbEntrustCode;
    QWidget* panel = window.OutsideLibraries().AutoCodePanel();
    ASSERT_NE(panel, nullptr);
    QApplication::setActiveWindow(&window);
    // Escape takes the cursor to the contract box, wherever it was after the start; everything
    // typed from here on depends on that.
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(code->hasFocus());

    // The library's list drops down under the box and leaves the box in sight.
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    ASSERT_TRUE(panel->isVisible());
    // The box is mapped to window coordinates, because the list's geometry is given relative to
    // its own parent and not to the box.
    const QRect box(code->mapTo(&window, QPoint(0, 0)), code->size());
    EXPECT_FALSE(panel->geometry().intersects(box)) << "the list covers the contract box";
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // box: the list touches the box without covering it.
    EXPECT_EQ(panel->geometry().top(), box.bottom() + 1);

    // Enter takes the list's choice and the cursor stays in the box; the price the
    // contract answer fills and selects does not look like where the next keys go.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(pumpEventsUntil([&] { return !entry.lbledtUpLimit->text().isEmpty(); }));
    // The price is already selected although the cursor is elsewhere. That is why the visible look
    // of the selection is checked separately below.
    ASSERT_FALSE(entry.edtEntrustPrice->selectedText().isEmpty());
    EXPECT_TRUE(code->hasFocus());
    EXPECT_FALSE(ShowsSelection(*entry.edtEntrustPrice))
        << "the price looks like the field being typed into";

    // The next Enter moves on; side and open/close as they stand; the price and the lots
    // take what is typed into them and the list stays away.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), entry.cbbEntrustBS);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), entry.cbbEntrustKP);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), entry.edtEntrustPrice);
    EXPECT_TRUE(ShowsSelection(*entry.edtEntrustPrice));
    // Selects the whole price first, so that the typed 76100 replaces the value filled in by the
    // contract's answer and is not added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("76100"));
    EXPECT_FALSE(panel->isVisible());
    // The code is unchanged after the price was typed, which shows that no digit went to the
    // contract box or its list.
    EXPECT_EQ(code->currentText(), QStringLiteral("cu2501"));
    EXPECT_EQ(entry.edtEntrustPrice->text(), QStringLiteral("76100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), entry.edtEntrustAmount);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    EXPECT_FALSE(panel->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), entry.btnEntrust);
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    // Space presses the button that has the cursor. The exact count after it means that one key
    // stroke books one order, not two.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(
        pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() == before + 1; }));
    const auto booked = peer->Orders().Entrusts("80001").back();
    EXPECT_EQ(booked.code, "cu2501");
    EXPECT_EQ(booked.bs, "1");
    EXPECT_EQ(booked.kp, "1");
    EXPECT_EQ(booked.price, 76100);
    EXPECT_EQ(booked.lots, 1);
}

} // namespace
