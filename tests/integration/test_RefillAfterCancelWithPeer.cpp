// "启用撤单填单": once the peer confirms the cancel of an order the user cancelled from the
// order page, the order panel holds that order again (contract, side, open/close, the
// lots still open), ready to be priced anew. Run against the peer in both interface
// languages, by each of the program's cancel roads on the visible grid.
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IOrderRoad.h"
#include "MainOrderRoad.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

enum class CancelRoad { DeleteKey, DoubleClick, CancelButton };

struct RefillCase {
    const char* name;
    int language;
    CancelRoad road;
    // The panel's close-today line as the user reads it.
    const char* closeTodayLine;
    // The cancel's status return lags behind its answer and the refreshed list.
    bool statusReturnLags = false;
    // The price link has its own lots and offset for copper.
    bool priceLinkLine = false;
};

std::ostream& operator<<(std::ostream& out, const RefillCase& c) {
    return out << c.name;
}

class RefillAfterCancelWithPeer : public PeerLoginTest,
                                  public ::testing::WithParamInterface<RefillCase> {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        boxes->setDefaultAnswer(MessageResult::Yes);
        // Four lots bought today: a Shanghai close of them is a close-today.
        peer->Orders().SetPosition("80001", "cu2501", {4, 0, 4, 0, 75000, 0});
        peer->Orders().SetFillLimit("cu2501", 1);
        ASSERT_TRUE(peer->SetMarketPrice("cu2501", 76000));
        ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
        IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
            .writeBool(QStringLiteral("Param"), QStringLiteral("FillEntrust"), true);
        if (GetParam().priceLinkLine) {
            QFile amounts(inProgram(QStringLiteral("80001/DefaultAmount.csv")));
            ASSERT_TRUE(amounts.open(QIODevice::WriteOnly | QIODevice::Text));
            amounts.write("cu2501,5,6,30,0,0,\n");
        }
        // The interface language is read at the program's start, before any window.
        ASSERT_TRUE(StartInLanguage(GetParam().language));
    }

    static StringGrid& Entrusts(TfrmMain& window) {
        return *window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    }
    static int RowOf(TfrmMain& window, const QString& number) {
        const StringGrid& grid = Entrusts(window);
        const int column = grid.columnByName(QStringLiteral("EntrustNo"));
        for (int row = 1; row < grid.rowCount(); ++row)
            if (grid.cell(column, row).trimmed() == number)
                return row;
        return -1;
    }
    static QString StatusOf(TfrmMain& window, const QString& number) {
        const int row = RowOf(window, number);
        const StringGrid& grid = Entrusts(window);
        return row < 0 ? QString()
                       : grid.cell(grid.columnByName(QStringLiteral("Status")), row).trimmed();
    }
    static QPoint CellCentre(StringGrid& grid, int row) {
        const QModelIndex index = grid.model()->index(row - 1, 0);
        grid.scrollTo(index);
        return grid.visualRect(index).center();
    }
    char PeerStatus(const QString& number) const {
        for (const auto& entrust : peer->Orders().Entrusts("80001"))
            if (QString::number(entrust.entrustNo) == number)
                return entrust.status;
        return 0;
    }

    // A sell closing today's copper lots, resting above the market; its number once the
    // order page lists it.
    QString PlaceCloseToday(TfrmMain& window, const char* price, const char* lots) {
        OrderInput order{};
        FixedText::write(order.contract_code, "cu2501");
        FixedText::write(order.entrust_bs, "2");
        FixedText::write(order.futures_direction, "4");
        FixedText::write(order.futu_entrust_price, price);
        FixedText::write(order.entrust_amount, lots);
        FixedText::write(order.hedge_type, "0");
        FixedText::write(order.futures_account, "SH80001");
        const std::size_t before = peer->Orders().Entrusts("80001").size();
        if (!window.OrderRoad().SendEntrust(order, 1) ||
            !pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > before; }))
            return {};
        const PeerOrderBook::Entrust placed = peer->Orders().Entrusts("80001").back();
        if (placed.code != "cu2501" || placed.kp != "4" || placed.status != '2')
            return {};
        return QString::number(placed.entrustNo);
    }
};

} // namespace

TEST_P(RefillAfterCancelWithPeer, TheConfirmedCancelPutsTheOrdersOpenLotsBackIntoThePanel) {
    const RefillCase& c = GetParam();
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    ASSERT_TRUE(window.FillEntrustSet());
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(panel.isVisible());
    // The panel knows nothing of the order: no contract, so no close-today line yet.
    ASSERT_TRUE(panel.cbbEntrustCode->currentText().trimmed().isEmpty());
    for (int i = 0; i < panel.cbbEntrustKP->count(); ++i)
        ASSERT_FALSE(panel.cbbEntrustKP->itemText(i).startsWith(u'4'));

    const QString number = PlaceCloseToday(window, "76500", "3");
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    // One lot fills: two stay open.
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 76510));
    ASSERT_EQ(PeerStatus(number), '7');
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("btnRefresh")),
                      Qt::LeftButton);
    const QString partlyFilled = TransText(QStringLiteral("部成"), '2');
    ASSERT_TRUE(pumpEventsUntil([&] { return StatusOf(window, number) == partlyFilled; }))
        << StatusOf(window, number).toStdString() << "\n"
        << Diagnosis();

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    StringGrid& grid = Entrusts(window);
    ASSERT_TRUE(grid.isVisible());
    const int row = RowOf(window, number);
    if (c.statusReturnLags)
        peer->HoldStatusReturns(true);
    switch (c.road) {
    case CancelRoad::DeleteKey:
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row));
        ASSERT_EQ(window.TradePages()->SelectedEntrusts(), QStringList{number});
        QTest::keyClick(&grid, Qt::Key_Delete);
        break;
    case CancelRoad::DoubleClick:
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row));
        break;
    case CancelRoad::CancelButton: {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row));
        auto* button = window.TradePages()->findChild<QPushButton*>(QStringLiteral("btnWithDraw"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s)) << Diagnosis();
    ASSERT_TRUE(pumpEventsUntil([&] { return PeerStatus(number) == '5'; })) << PeerStatus(number);

    // Whichever of the cancel's answer, its status return and the refreshed list comes
    // first, the panel is refilled once the cancel is confirmed.
    ASSERT_TRUE(pumpEventsUntil([&] { return panel.edtEntrustAmount->text() == u"2"; }))
        << "lots " << panel.edtEntrustAmount->text().toStdString() << ", code "
        << panel.cbbEntrustCode->currentText().toStdString() << ", waiting follow-ups "
        << window.FollowUps().Records().size() << ", hint "
        << window.EntrustHintText().toStdString();
    EXPECT_EQ(panel.cbbEntrustCode->currentText().trimmed(), QStringLiteral("cu2501"));
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 1);
    EXPECT_EQ(OrderPanel::CloseTodayItem(), QString::fromUtf8(c.closeTodayLine));
    EXPECT_EQ(panel.cbbEntrustKP->currentText(), QString::fromUtf8(c.closeTodayLine));
    // The close-today line stands once, and the contract's check follows the refill.
    int closeTodayLines = 0;
    for (int i = 0; i < panel.cbbEntrustKP->count(); ++i)
        closeTodayLines += panel.cbbEntrustKP->itemText(i).startsWith(u'4');
    EXPECT_EQ(closeTodayLines, 1);
    EXPECT_TRUE(pumpEventsUntil([&] {
        return !panel.lbledtUpLimit->text().isEmpty() &&
               panel.cbbFutuAccount->currentText().trimmed() == u"SH80001";
    })) << panel.cbbFutuAccount->currentText().toStdString();
    // The contract's answer leaves what the refill chose.
    EXPECT_EQ(panel.cbbEntrustKP->currentText(), QString::fromUtf8(c.closeTodayLine));
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 1);
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("2"));
    // The price link stayed out of the refill: the price was cleared, so the contract's
    // answer put its last price in.
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("76510"));
    EXPECT_TRUE(pumpEventsUntil([&] { return window.FollowUps().Empty(); }));
    if (c.priceLinkLine) {
        // Held off for the refill alone: the user's own turn of the side brings the link's
        // lots for a buy.
        QTest::mouseClick(panel.cbbEntrustBS, Qt::LeftButton);
        QAbstractItemView* list = panel.cbbEntrustBS->view();
        ASSERT_TRUE(pumpEventsUntil([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 0);
        EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("5"));
    }
    if (!c.statusReturnLags)
        return;
    // The late return changes nothing: the refill was made once.
    const QString confirmed = TransText(QStringLiteral("撤单成功"), '2');
    EXPECT_FALSE(window.EntrustHintText().contains(confirmed));
    // The user types other lots meanwhile.
    QTest::mouseClick(panel.edtEntrustAmount, Qt::LeftButton);
    panel.edtEntrustAmount->selectAll();
    QTest::keyClicks(panel.edtEntrustAmount, QStringLiteral("1"));
    ASSERT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("1"));
    peer->HoldStatusReturns(false);
    EXPECT_TRUE(pumpEventsUntil([&] {
        return window.EntrustHintText().contains(confirmed) &&
               window.EntrustHintText().contains(number);
    })) << window.EntrustHintText().toStdString();
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("1"));
    EXPECT_EQ(panel.cbbEntrustKP->currentText(), QString::fromUtf8(c.closeTodayLine));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RefillAfterCancelWithPeer,
    ::testing::Values(RefillCase{"ChineseDeleteKey", LanguageId::Chinese, CancelRoad::DeleteKey,
                                 "4 平今仓"},
                      RefillCase{"EnglishDoubleClick", LanguageId::English, CancelRoad::DoubleClick,
                                 "4 Close today"},
                      RefillCase{"ChineseCancelButtonStatusReturnLags", LanguageId::Chinese,
                                 CancelRoad::CancelButton, "4 平今仓", true},
                      RefillCase{"ChinesePriceLinkHeldOff", LanguageId::Chinese,
                                 CancelRoad::DeleteKey, "4 平今仓", false, true}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });
