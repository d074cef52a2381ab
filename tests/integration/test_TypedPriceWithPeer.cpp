// A price the user types into the order panel is the price of the order, however late the
// contract's answer comes back.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

// The contract's answer is held back this long, so the price and amount are typed while it is
// still outstanding. The settling wait further down is a multiple of it.
constexpr int kAnswerDelayMs = 400;

// Grid rows count the header as row 0 while the model starts at the first data row, so grid row 1
// is model row 0. Scrolling comes first because the rectangle is in viewport coordinates and
// changes with the scroll position.
QPoint CellCentre(StringGrid& grid, int row, const char* column) {
    const QModelIndex index =
        grid.model()->index(row - 1, grid.columnByName(QString::fromLatin1(column)));
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

class TypedPriceWithPeer : public PeerLoginTest {
protected:
    // Counts over everything the peer has received so far, login included, so callers compare two
    // readings.
    std::size_t ContractChecks() const {
        std::size_t n = 0;
        for (const TestPeer::Request& request : peer->Received())
            n += request.functionNo == 1002;
        return n;
    }
};

// The contract comes from a double-clicked position, the price is typed before the answer arrives,
// and both the panel and the parked order must still hold 3000 afterwards.
TEST_F(TypedPriceWithPeer, APositionsLateContractAnswerLeavesTheTypedPriceToTheParkedOrder) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    TradeQueryPages& pages = *window.TradePages();

    StringGrid* holds = nullptr;
    int holdRow = -1;
    {
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(TradeQueryPages::PageQueryHold).center());
        ASSERT_EQ(pages.currentIndex(), TradeQueryPages::PageQueryHold);
        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("btnRefresh")),
                          Qt::LeftButton);
        holds = pages.TradeGrid(QStringLiteral("AdvGridQueryHold"));
        ASSERT_TRUE(pumpEventsUntil([&] {
            holdRow = RowHolding(*holds, "ContractCode", QStringLiteral("m2501"));
            // Row 0 is the header, so only a positive row is a position.
            return holdRow > 0;
        }));
    }

    // The contract checks answer only after the user has typed on.
    TestPeer::Reaction late;
    late.delay = std::chrono::milliseconds(kAnswerDelayMs);
    // Set only now, so the login and the position query ran without this delay.
    peer->SetReaction(1002, late);
    const std::size_t checksBefore = ContractChecks();

    // The double-click brings the contract and the cursor into the price.
    QApplication::setActiveWindow(&window);
    QTest::mouseDClick(holds->viewport(), Qt::LeftButton, {},
                       CellCentre(*holds, holdRow, "TotalEnable"));
    ASSERT_TRUE(panel.edtEntrustPrice->hasFocus());
    QTest::keyClicks(panel.edtEntrustPrice, QStringLiteral("3000"));
    QTest::mouseClick(panel.edtEntrustAmount, Qt::LeftButton);
    // Selects whatever amount already stands there, so the typed 1 replaces it instead of being
    // added to it.
    QTest::keyClick(panel.edtEntrustAmount, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel.edtEntrustAmount, QStringLiteral("1"));
    ASSERT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3000"));

    // Every check the entry asked for is answered and taken in.
    ASSERT_TRUE(peer->WaitForRequests(1002, checksBefore + 1, std::chrono::seconds(5)));
    // The upper limit filling in shows that an answer has reached the panel, the moment at which a
    // typed price could be overwritten.
    ASSERT_TRUE(pumpEventsUntil([&] { return !panel.lbledtUpLimit->text().isEmpty(); }));
    const std::size_t asked = ContractChecks() - checksBefore;
    // The condition never holds, so this pumps for the full time: one delay for each check asked
    // and one spare. Two checks give 400 * 3 = 1200 ms.
    pumpEventsUntil([] { return false; }, static_cast<int>(kAnswerDelayMs * (asked + 1)));
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3000"));

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnPreEntrust")),
                      Qt::LeftButton);
    StringGrid& parked = *pages.TradeGrid(QStringLiteral("AdvGridPreEntrust"));
    int row = -1;
    ASSERT_TRUE(pumpEventsUntil([&] {
        row = RowHolding(parked, "ContractCode", QStringLiteral("m2501"));
        return row > 0;
    }));
    const auto cell = [&](const char* column) {
        return parked.cell(parked.columnByName(QString::fromLatin1(column)), row).trimmed();
    };
    // Compared as a number, so the grid's number of decimals does not matter.
    EXPECT_EQ(cell("EntrustPrice").toDouble(), 3000.0) << cell("EntrustPrice").toStdString();
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3000"));
}

// The hedge box is ticked beforehand, so the order can only carry hedge "0" if the contract's
// answer clears the tick.
TEST_F(TypedPriceWithPeer, AFinancialContractGoesOutOnTheTradingCodeOfItsHedgeKind) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    OrderPanel& panel = *window.EntrustPanel();
    // Clicks near the left edge, where the check mark is drawn, since the middle of a wide box may
    // lie beyond its label.
    QTest::mouseClick(panel.chkHedge, Qt::LeftButton, {}, QPoint(4, panel.chkHedge->height() / 2));
    ASSERT_TRUE(panel.chkHedge->isChecked());

    EnterContractCode(panel, QStringLiteral("T2503"));
    // The account list must settle on this contract's trading code before the order is typed.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return panel.cbbFutuAccount->currentText() == QStringLiteral("CF80001|投机");
    })) << panel.cbbFutuAccount->currentText().toStdString();
    // The contract's answer: the code names the kind, and the box is cleared.
    EXPECT_TRUE(pumpEventsUntil([&] { return !panel.chkHedge->isChecked(); }));
    TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QStringLiteral("105.5"), QStringLiteral("1"));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    // The order is known by its code, as the account's last entrust may be an earlier one until
    // the peer has taken this one.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return peer->Orders().Entrusts("80001").back().code == "T2503";
    })) << Diagnosis();
    const PeerOrderBook::Entrust order = peer->Orders().Entrusts("80001").back();
    EXPECT_EQ(order.futuresAccount, "CF80001");
    EXPECT_EQ(order.hedge, "0");
    EXPECT_DOUBLE_EQ(order.price, 105.5);
    EXPECT_EQ(order.lots, 1);
}

} // namespace
