/*
 * Drives the real main window against a scripted trading peer and checks how orders are cancelled:
 * singly, all together, or as the first half of a price change. Most tests log in, place a resting
 * sell, wait until the entrust grid lists it, then act through keys, clicks or the cancel object.
 * Outcomes are checked on both sides, in the peer's recorded requests and order book and in the
 * window's grid, hint line and message boxes. What crosses the link arrives later, so it is
 * awaited by pumping events, while a price set on the peer shows in its book at once.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IOrderRoad.h"
#include "MainAccountServices.h"
#include "MainOrderRoad.h"
#include "MessageBoxService.h"
#include "OrderCancels.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "TestPeer.h"
#include "TfrmMain.h"
#include "TfrmModiPrice.h"
#include "TfrmQueryBill.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

namespace {

// Gives the tests one starting state: boxes answered Yes, a position in m2501 and a market at
// 3100. Sells placed at 3120 or 3130 lie above that price and rest until a test raises the market.
// The static helpers read the window's grid, while PeerStatus and OrderRequests read the peer, so
// a test can compare the two sides.
class CancelsWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        // Cancelling asks the user to confirm; with Yes as the default answer the cancels go out
        // without a scripted answer in the tests.
        boxes->setDefaultAnswer(MessageResult::Yes);
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        // A fatal failure in SetUp keeps the test body from running, which matters because the
        // sells rest only while the market is below their price.
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    }

    // A resting sell closing m2501; gives its entrust number once the grid lists it.
    QString PlaceClose(TfrmMain& window, const char* price, const char* lots) {
        OrderInput order{};
        FixedText::write(order.contract_code, "m2501");
        FixedText::write(order.entrust_bs, "2");
        FixedText::write(order.futures_direction, "2");
        FixedText::write(order.futu_entrust_price, price);
        FixedText::write(order.entrust_amount, lots);
        FixedText::write(order.hedge_type, "0");
        FixedText::write(order.futures_account, "DL80001");
        // The count is taken before sending, so that growth of the book proves this order arrived.
        // The book may already hold earlier orders, so waiting for it to be non-empty would not
        // do.
        const std::size_t before = peer->Orders().Entrusts("80001").size();
        if (!window.OrderRoad().SendEntrust(order, 1) ||
            !pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > before; }))
            return {};
        // The book appends new orders at its end, so the last entry is the one just sent.
        const QString number = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
        window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
        // Callers go on to click the row or read its status, so the entrust page is brought to the
        // front, refreshed, and the row awaited. An empty string means the send failed or one of
        // the two waits ran out.
        window.Links().Restore().btnRefreshClick();
        if (!pumpEventsUntil([&] { return RowOf(window, number) > 0; }))
            return {};
        return number;
    }
    static StringGrid* Entrusts(TfrmMain& window) {
        return window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    }
    // Gives the grid row of an entrust number, or -1 when it is not listed. Row 0 is skipped, so a
    // found row is at least 1 and callers test for > 0. Rows can move as orders arrive, so the row
    // is looked up afresh for each use instead of being kept.
    static int RowOf(TfrmMain& window, const QString& number) {
        const StringGrid* grid = Entrusts(window);
        const int column = grid->columnByName(QStringLiteral("EntrustNo"));
        for (int row = 1; row < grid->rowCount(); ++row)
            if (grid->cell(column, row).trimmed() == number)
                return row;
        return -1;
    }
    // A missing row gives an empty string, so a caller polling for a status text simply keeps
    // waiting until the row appears.
    static QString CellOf(TfrmMain& window, const QString& number, const char* column) {
        const int row = RowOf(window, number);
        const StringGrid* grid = Entrusts(window);
        return row < 0 ? QString()
                       : grid->cell(grid->columnByName(QLatin1String(column)), row).trimmed();
    }
    static QString StatusOf(TfrmMain& window, const QString& number) {
        return CellOf(window, number, "Status");
    }
    // A refused answer shows in the return-message line, or in a box when the account
    // asks for them.
    bool RefusalShown(TfrmMain& window, const QString& text) const {
        if (window.Status()->pnlReturnMsg()->text().contains(text))
            return true;
        // Looks through the boxes shown since the test began, not just the latest, so an older box
        // with the same text also counts.
        for (const auto& box : boxes->shown())
            if (box.text.contains(text))
                return true;
        return false;
    }
    // A real click on the row's first cell.
    static void ClickRow(TfrmMain& window, int row) {
        StringGrid* grid = Entrusts(window);
        // Grid rows count from 1 here but model rows from 0, so grid row 1 is model index 0.
        // Scrolling comes first because the rectangle of a row outside the view lies off the
        // viewport and the click would miss it. The row must come from a RowOf that found
        // something.
        grid->scrollTo(grid->model()->index(row - 1, 0));
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads the order's state from the peer's own book, whatever the grid shows. An unknown number
    // gives 0, which equals none of the status characters the tests compare with.
    char PeerStatus(const QString& number) const {
        for (const auto& entrust : peer->Orders().Entrusts("80001"))
            if (QString::number(entrust.entrustNo) == number)
                return entrust.status;
        return 0;
    }
    // Function 1004 is a new order and 1005 a cancel. Keeping both in one list lets a test check
    // the order in which they were sent as well as their number.
    std::vector<TestPeer::Request> OrderRequests() const { return TradeRequestsOf({1004, 1005}); }
};

} // namespace

// Walks the whole path of a single cancel: selected row, Delete key, confirmation box, request
// 1005, the peer's book, and back to the grid.
TEST_F(CancelsWithPeer, DeleteOnASelectedRowCancelsItAtThePeer) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "2");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    ClickRow(window, RowOf(window, number));
    // Checked before the key is pressed, so that a failure to select the row is not mistaken for a
    // failure of the Delete key.
    ASSERT_EQ(window.TradePages()->SelectedEntrusts(), QStringList{number});
    QTest::keyClick(Entrusts(window), Qt::Key_Delete);

    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s));
    EXPECT_EQ(OrderRequests().back().fields.at("entrust_no"), number.toStdString());
    // The peer books the cancel just after it records the request.
    EXPECT_TRUE(pumpEventsUntil([&] { return PeerStatus(number) == '6'; })) << PeerStatus(number);
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, number) == QStringLiteral("已撤"); }))
        << StatusOf(window, number).toStdString();
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("真的要撤消所选委托吗？"));
}

// Covers the two ways a cancel can meet a filled order: sent anyway, it is refused by the peer;
// once the grid knows of the fill, cancel-all leaves the order out.
TEST_F(CancelsWithPeer, ACancelOfAFilledOrderIsRefusedAndCancelAllSendsOneQuery) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    const QString first = PlaceClose(window, "3120", "1");
    const QString second = PlaceClose(window, "3130", "1");
    ASSERT_FALSE(second.isEmpty()) << Diagnosis();
    // The order filled meanwhile at the peer: its cancel is refused there.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3125));
    // At 3125 the sell at 3120 fills and the one at 3130 goes on resting, which gives one filled
    // and one open order to tell apart.
    ASSERT_EQ(PeerStatus(first), '8');
    window.Orders().Cancels().SendWithdraw(first);
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s));
    EXPECT_EQ(PeerStatus(first), '8');

    // Cancel-all is compared below with what the grid shows, so the grid has to learn of the fill
    // first; otherwise the filled order could still be listed as open.
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, first) == QStringLiteral("已成"); }));
    // Counted before cancel-all, so that the last wait of the test is met only by an order query
    // sent after this point.
    const std::size_t queries = TradeRequestsOf({1504}).size();
    // Every order the grid shows open is cancelled (the day's book brings one of its own); the
    // filled one is not.
    std::set<std::string> live;
    {
        // The set is gathered before cancel-all runs, because the cancels themselves change the
        // statuses it is built from.
        const StringGrid* grid = Entrusts(window);
        const int numbers = grid->columnByName(QStringLiteral("EntrustNo"));
        const int states = grid->columnByName(QStringLiteral("Status"));
        for (int row = 1; row < grid->rowCount(); ++row)
            if (grid->cell(states, row).trimmed() == QStringLiteral("已报"))
                live.insert(grid->cell(numbers, row).trimmed().toStdString());
    }
    ASSERT_TRUE(live.count(second.toStdString()));
    ASSERT_FALSE(live.count(first.toStdString()));
    window.Orders().Cancels().mniNWithDrawAllClick();
    // The one extra request is the refused cancel of the first order, sent above. With two open
    // orders, for example, the peer must have seen 1 + 2 = 3 cancels.
    ASSERT_TRUE(peer->WaitForRequests(1005, 1 + live.size(), 10s));
    std::set<std::string> cancelled;
    const std::vector<TestPeer::Request> sent = OrderRequests();
    for (const TestPeer::Request& request : sent)
        if (request.functionNo == 1005)
            cancelled.insert(request.fields.at("entrust_no"));
    cancelled.erase(first.toStdString());
    EXPECT_EQ(cancelled, live);
    // The set above hides repeats, and the first order was erased from it. The plain count closes
    // both gaps: a second cancel of any order would make it exceed 1 + live.size().
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(),
                      [](const TestPeer::Request& request) { return request.functionNo == 1005; }),
        static_cast<long>(1 + live.size()));
    EXPECT_TRUE(pumpEventsUntil([&] { return PeerStatus(second) == '6'; })) << PeerStatus(second);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("真的要撤消当前全部可见委托单吗？"));
    EXPECT_TRUE(peer->WaitForRequests(1504, queries + 1, 10s));
}

// Repricing is a cancel followed by a new order for the lots still open. This test follows both
// requests in sequence and checks that the new order takes over the side and direction of the old
// one.
TEST_F(CancelsWithPeer, CancelAndRepriceSendsTheNewOrderOnlyAfterTheCancel) {
    // Limits the fill to one lot, so that a price that reaches the order leaves it partly filled:
    // of 3 lots, 1 is dealt and 2 stay open.
    peer->Orders().SetFillLimit("m2501", 1);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "3");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    // One lot fills: the order stands partly filled, two lots open.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3121));
    ASSERT_EQ(PeerStatus(number), '7');
    window.Links().Restore().btnRefreshClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, number) == QStringLiteral("部成"); }))
        << StatusOf(window, number).toStdString();
    ClickRow(window, RowOf(window, number));

    QString shownLots;
    // The answerer has to stand before the reprice is started, because the dialog is dealt with
    // while that call is still running; Answered() is read straight after it returns.
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        shownLots = dialog.edtEntrustAmount->text();
        // Selecting the old price makes the typed digits replace it; without this they would be
        // added to the text already there.
        dialog.edtEntrustPrice->selectAll();
        QTest::keyClicks(dialog.edtEntrustPrice, QStringLiteral("3125"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    window.Orders().Cancels().NModiEntrustPriceClick();
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shownLots, QStringLiteral("2"));

    // Three requests are expected in all: the original order, its cancel, and the new order. The
    // index checks below rely on exactly this sequence.
    ASSERT_TRUE(pumpEventsUntil([&] { return OrderRequests().size() == 3; }, 10000))
        << Diagnosis() << window.EntrustHintText().toStdString() << " waiting "
        << window.FollowUps().Records().size();
    const std::vector<TestPeer::Request> sent = OrderRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].functionNo, 1005);
    EXPECT_EQ(sent[1].fields.at("entrust_no"), number.toStdString());
    EXPECT_EQ(sent[2].functionNo, 1004);
    EXPECT_EQ(sent[2].fields.at("futu_entrust_price"), "3125.000");
    // 3 lots less the 1 already filled; sending the original 3 would sell one lot too many.
    EXPECT_EQ(sent[2].fields.at("entrust_amount"), "2");
    EXPECT_EQ(sent[2].fields.at("entrust_bs"), "2");
    EXPECT_EQ(sent[2].fields.at("futures_direction"), "2");
    // Never both live: the old order was cancelled before the new one stood.
    std::vector<PeerOrderBook::Entrust> book;
    // Entrust numbers grow as orders are booked, so this keeps the repriced order and whatever
    // came after it and drops the orders that stood before the test.
    for (const auto& entrust : peer->Orders().Entrusts("80001"))
        if (entrust.entrustNo >= number.toInt())
            book.push_back(entrust);
    ASSERT_EQ(book.size(), 2u);
    // An order cancelled after a partial fill ends as '5', whereas the untouched orders cancelled
    // in the other tests end as '6'.
    EXPECT_EQ(book[0].status, '5');
    EXPECT_EQ(book[1].status, '2');
    EXPECT_TRUE(window.FollowUps().Empty());
}

// The filled lots reach the window by two returns, one for the status and one for the deal. The
// dialog must offer the right open lots after the first alone, and the second must not count the
// same lot again.
TEST_F(CancelsWithPeer, CancelAndRepriceOffersTheOpenLotsWhileTheDealReturnLags) {
    peer->Orders().SetFillLimit("m2501", 1);
    // Refusals go to boxes, which keep them: the return-message line is soon overwritten.
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
        .writeBool(QStringLiteral("Param"), QStringLiteral("ShowErrorMsg"), true);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "3");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    // From here the queries of orders are refused, so that only the returns change the
    // row; once the refusal of a refresh shows, every answer sent before it is in.
    peer->SetReaction(1504, {TestPeer::BusinessRefusal, "-61", "查询暂停"});
    window.Links().Restore().btnRefreshClick();
    ASSERT_TRUE(pumpEventsUntil([&] {
        return RefusalShown(window, QStringLiteral("『查委托』失败"));
    })) << Diagnosis();
    // One lot fills; the status return comes, its deal return waits.
    peer->HoldDealReturns(true);
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3121));
    ASSERT_EQ(PeerStatus(number), '7');
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, number) == QStringLiteral("部成"); }))
        << StatusOf(window, number).toStdString();
    // With order queries refused and the deal return held, this 1 can come only from the status
    // return.
    EXPECT_EQ(CellOf(window, number, "RealAmount"), QStringLiteral("1"));

    ClickRow(window, RowOf(window, number));
    QString shownLots;
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        shownLots = dialog.edtEntrustAmount->text();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    window.Orders().Cancels().NModiEntrustPriceClick();
    EXPECT_EQ(answerer.Answered(), 1);
    // 3 lots less the 1 in the row gives 2, although the deal itself has not been reported yet.
    EXPECT_EQ(shownLots, QStringLiteral("2"));

    // The late deal return agrees with what the row shows.
    peer->HoldDealReturns(false);
    // The deal number in the hint line marks the moment the deal return has been handled. The
    // amount is compared only after that; a lot counted twice would show 2 in place of 1.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return window.EntrustHintText().contains(QStringLiteral("成交编号"));
    })) << window.EntrustHintText().toStdString();
    EXPECT_EQ(StatusOf(window, number), QStringLiteral("部成"));
    EXPECT_EQ(CellOf(window, number, "RealAmount"), QStringLiteral("1"));
}

TEST_F(CancelsWithPeer, TheEqualsKeyOnTheEntrustGridOpensCancelAndReprice) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "2");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    // The start-up's bill window took the activation; the user comes back to the window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ClickRow(window, RowOf(window, number));
    // The key is meant to act through the focused grid, so the test stops here if the click did
    // not bring the focus.
    ASSERT_TRUE(Entrusts(window)->hasFocus());
    QString shownNumber;
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        shownNumber = dialog.edtEntrustNo->text();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    QTest::keyClick(Entrusts(window), Qt::Key_Equal);
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shownNumber, number);
    // The key belongs to the entrust grid: typed into the order panel it opens nothing.
    QLineEdit* code = window.EntrustPanel()->cbbEntrustCode->lineEdit();
    QTest::mouseClick(code, Qt::LeftButton);
    QTest::keyClick(code, Qt::Key_Equal);
    // Nothing can be awaited when nothing should happen, so a short time is allowed for a dialog
    // to open. The answerer is still in place and would have raised its count to 2.
    QTest::qWait(100);
    EXPECT_EQ(answerer.Answered(), 1);
    // Both the cancelled dialog and the key typed into the panel must leave the order alone.
    for (const TestPeer::Request& request : OrderRequests())
        EXPECT_NE(request.functionNo, 1005);
}

// A new order may go out only once the old one is known to be cancelled. With no answer to the
// cancel, the waiting reprice has to be given up with a message, not sent on the chance.
TEST_F(CancelsWithPeer, ARepriceWhoseCancelNeverReturnsTimesOutAndSendsNothing) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "2");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    TestPeer::Reaction silent;
    // The peer still records the request, which the wait below needs, but neither answers it nor
    // cancels the order, as the final status '2' shows.
    silent.silent = true;
    peer->SetReaction(1005, silent);
    ClickRow(window, RowOf(window, number));
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        dialog.edtEntrustPrice->selectAll();
        QTest::keyClicks(dialog.edtEntrustPrice, QStringLiteral("3125"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    window.Orders().Cancels().NModiEntrustPriceClick();
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s));
    // Makes sure a reprice is really waiting; otherwise the wait for an empty list on the next
    // line would pass at once and prove nothing.
    ASSERT_FALSE(window.FollowUps().Empty());
    ASSERT_TRUE(pumpEventsUntil([&] { return window.FollowUps().Empty(); }, 15000));
    EXPECT_TRUE(
        window.EntrustHintText().contains(QStringLiteral("[撤单改价]等待原委托撤单状态超时")))
        << window.EntrustHintText().toStdString();
    std::size_t orders = 0;
    // The comparison adds 1 for each new order. The total of 1 is the order PlaceClose sent, so
    // the reprice added none.
    for (const TestPeer::Request& request : OrderRequests())
        orders += request.functionNo == 1004;
    EXPECT_EQ(orders, 1u);
    EXPECT_EQ(PeerStatus(number), '2');
}

// The order page's buttons: "撤单" cancels the selected order, "全部撤单" the rest.
TEST_F(CancelsWithPeer, TheOrderPagesCancelButtonsCancelTheSelectionThenEverything) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString first = PlaceClose(window, "3120", "1");
    const QString second = PlaceClose(window, "3130", "1");
    ASSERT_FALSE(second.isEmpty()) << Diagnosis();
    ClickRow(window, RowOf(window, first));
    const auto button = [&](const char* name) {
        auto* found = window.TradePages()->findChild<QPushButton*>(QString::fromLatin1(name));
        // The lambda returns a pointer, and gtest's ASSERT macros work only in functions returning
        // void, hence EXPECT here.
        EXPECT_TRUE(found && found->isVisible()) << name;
        return found;
    };
    QTest::mouseClick(button("btnWithDraw"), Qt::LeftButton);
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s)) << Diagnosis();
    EXPECT_EQ(OrderRequests().back().fields.at("entrust_no"), first.toStdString());
    EXPECT_TRUE(pumpEventsUntil([&] { return PeerStatus(first) == '6'; })) << PeerStatus(first);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("真的要撤消所选委托吗？"));
    // Waits for the grid to show the first order as cancelled, so that the second button works on
    // a list where it no longer stands open.
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, first) == QStringLiteral("已撤"); }));

    QTest::mouseClick(button("btnWithdrawAll"), Qt::LeftButton);
    EXPECT_TRUE(pumpEventsUntil([&] { return PeerStatus(second) == '6'; })) << PeerStatus(second);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("真的要撤消当前全部可见委托单吗？"));
}

// The dialog opens with the new price ready to be typed, and the contract list's step
// checks it even when the contract's own answer does not come.
TEST_F(CancelsWithPeer, TheRepriceDialogOpensOnThePriceAndChecksTheListedStepAtOnce) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const QString number = PlaceClose(window, "3120", "2");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    // Set only after the order is placed and listed, so that from here the price step has to come
    // from the contract list.
    peer->SetReaction(1002, {TestPeer::BusinessRefusal, "-51", "合约查询暂停"});
    // The bill window shown at login would otherwise hold the activation, and the focus checks
    // below depend on the main window and then the dialog being active.
    ASSERT_TRUE(CloseLoginBill(*boxes));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ClickRow(window, RowOf(window, number));
    QString focusedAtOpening;
    std::size_t boxesBefore = 0;
    QStringList refusals;
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on to its
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The focus follows the activation in its own event.
        pumpEventsUntil([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == &dialog;
        });
        QWidget* focused = QApplication::focusWidget();
        focusedAtOpening = focused ? focused->objectName() : QString();
        boxesBefore = boxes->shown().size();
        // Typed at once: the old price gives way to the new one; Enter confirms.
        const auto typeAndConfirm = [&](const QString& price) {
            // Keys go to whatever holds the focus, with no selecting beforehand. This way the test
            // also shows that the dialog opens with the old price selected.
            QTest::keyClicks(QApplication::focusWidget(), price);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        typeAndConfirm(QStringLiteral("3125.5"));
        // Gathers the boxes raised by the first try alone, before the second price is typed. With
        // a step of 1, 3125.5 is refused and 3125 fits.
        for (std::size_t at = boxesBefore; at < boxes->shown().size(); ++at)
            refusals << boxes->shown()[at].text;
        if (dialog.isVisible()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            typeAndConfirm(QStringLiteral("3125"));
        }
        // A dialog left open would hold the test for ever.
        if (dialog.isVisible())
            dialog.reject();
    });
    QTest::keyClick(Entrusts(window), Qt::Key_Equal);
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(focusedAtOpening, QStringLiteral("edtEntrustPrice"));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("该合约最小价差为：1")});
}

// A cancel-all frees the margin its open order held; the order panel's usable money
// ("可用金") shows the freed money once the cancel is confirmed, not only after the
// next fill.
TEST_F(CancelsWithPeer, CancelAllFreesTheUsableMoneyThePanelShows) {
    // The day's own resting order out of the way: the cancel-all cancels one order.
    ASSERT_TRUE(peer->Orders().Answer(1005, "80001", {{"entrust_no", "1002"}})->accepted);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));

    // A buy of 2 lots of m2501 at 3000, below the market: it rests and holds margin.
    OrderPanel& panel = *window.EntrustPanel();
    const auto money = [&] { return panel.lbledtEnableMoney->text(); };
    // The panel holds formatted text, so the number is put through the same formatting before the
    // two are compared.
    const auto shows = [&](double value) {
        return money() == QString::fromStdString(TToolKit::FormatAmount(value));
    };
    EnterContractCode(panel, QStringLiteral("m2501"));
    const double before = peer->Orders().FetchBalance("80001");
    ASSERT_TRUE(pumpEventsUntil([&] { return shows(before); })) << money().toStdString();
    TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QStringLiteral("3000"), QStringLiteral("2"));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] {
        const auto book = peer->Orders().Entrusts("80001");
        return book.back().code == "m2501" && book.back().kp == "1";
    })) << Diagnosis();
    const PeerOrderBook::Entrust order = peer->Orders().Entrusts("80001").back();
    // Both the held money and the later cancel depend on the order resting unfilled with its full
    // 2 lots.
    ASSERT_EQ(order.status, '2');
    ASSERT_EQ(order.lots, 2);
    const QString number = QString::number(order.entrustNo);
    const double held = peer->Orders().FetchBalance("80001");
    // The product comes to 4800, which is what the resting order must have taken off the peer's
    // balance.
    ASSERT_DOUBLE_EQ(before - held, 3000 * 10 * 2 * 0.08);
    // The code typed again asks for the contract: the panel shows the money held.
    EnterContractCode(panel, QStringLiteral("m2501"));
    // The panel must first be seen at the lower amount. Without this step the final check could
    // pass on the old figure, which equals the expected one.
    ASSERT_TRUE(pumpEventsUntil([&] { return shows(held); }))
        << money().toStdString() << " code " << panel.cbbEntrustCode->currentText().toStdString();

    // 全部撤单 from the entrust grid's menu.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    ASSERT_TRUE(pumpEventsUntil([&] { return RowOf(window, number) > 0; })) << Diagnosis();
    ClickRow(window, RowOf(window, number));
    StringGrid* grid = Entrusts(window);
    // The point is in viewport coordinates, for the event's local position; the event also needs
    // the same point mapped to the screen.
    const QPoint at = grid->visualRect(grid->model()->index(RowOf(window, number) - 1, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("pmTrade"));
    ASSERT_NE(menu, nullptr);
    // The action's geometry is used for the click below, and it can be relied on only once the
    // menu has been laid out and shown.
    ASSERT_TRUE(pumpEventsUntil([&] { return menu->isVisible(); }));
    QAction* cancelAll = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QStringLiteral("mniNWithDrawAll"))
            cancelAll = action;
    ASSERT_TRUE(cancelAll && cancelAll->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cancelAll).center());

    ASSERT_TRUE(pumpEventsUntil([&] { return PeerStatus(number) == '6'; })) << Diagnosis();
    EXPECT_DOUBLE_EQ(peer->Orders().FetchBalance("80001"), before);
    // The contract code is not typed again this time, so the panel has to pick up the freed money
    // by itself after the cancel.
    EXPECT_TRUE(pumpEventsUntil([&] { return shows(before); }, 5000))
        << money().toStdString() << " after the cancel, " << TToolKit::FormatAmount(before)
        << " at the peer";
}

// The day's order standing since before the login is repriced: its cancel's return is the
// first the window sees of it and names the same contract, side and lots as the new
// order, yet the new order, lost with the link the peer drops on it, is told as of
// unknown state, with what it was for, and the line stays while the trader does nothing.
TEST_F(CancelsWithPeer, TheNewOrderOfARepriceOfTheDaysOrderIsWatched) {
    TfrmMain window;
    // A minute is longer than the waits of this test up to the hint, so the unknown state can come
    // from the broken link and not from an answer that timed out.
    window.SetOrderAnswerTimeout(60000);
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(CloseLoginBill(*boxes));
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    window.Links().Restore().btnRefreshClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return RowOf(window, QStringLiteral("1002")) > 0; }));
    ASSERT_EQ(PeerStatus(QStringLiteral("1002")), '2');
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ClickRow(window, RowOf(window, QStringLiteral("1002")));
    DialogAnswerer answerer(QStringLiteral("frmModiPrice"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmModiPrice&>(shown);
        dialog.edtEntrustPrice->selectAll();
        QTest::keyClicks(dialog.edtEntrustPrice, QStringLiteral("76990"));
        // Set just before OK, so that login and refresh run undisturbed. The cancel still gets
        // through, as status '6' shows below, and the link falls on the new order that follows it.
        peer->SetFaults({.dropOnOrder = true});
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    QTest::keyClick(Entrusts(window), Qt::Key_Equal);
    ASSERT_EQ(answerer.Answered(), 1);

    const QString said = QStringLiteral("委托状态未知(交易服务器连接中断)：撤单改价的新委托 "
                                        "合约:cu2501 卖出开仓 价格:76990 数量:1");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().contains(said); }))
        << window.EntrustHintText().toStdString() << Diagnosis();
    EXPECT_EQ(PeerStatus(QStringLiteral("1002")), '6');
    // Longer than a hint lives: the trader has not acted.
    peer->SetFaults({});
    QTest::qWait(StatusLine::ErrorStandsMs + 1000);
    EXPECT_TRUE(window.EntrustHintText().contains(said)) << window.EntrustHintText().toStdString();
    // This test places no order of its own beforehand, so the one new order counted is the reprice
    // that was lost with the link.
    std::size_t orders = 0;
    for (const TestPeer::Request& request : OrderRequests())
        orders += request.functionNo == 1004;
    EXPECT_EQ(orders, 1u) << "never sent again";
    // A click of the trader's, and the line lives as any hint.
    QTest::mouseClick(Entrusts(window)->viewport(), Qt::LeftButton);
    EXPECT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().isEmpty(); }, 15000));
}
