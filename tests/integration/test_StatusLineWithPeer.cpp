#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "FixedText.h"
#include "IOrderRoad.h"
#include "MainOrderRoad.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

// What the status line and the entrust log show a user of the logged-in window: a refusal
// is not covered by the answers of the program's own queries, and the log's lines are in
// the interface language.
namespace {

class StatusLineWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        boxes->setDefaultAnswer(MessageResult::Yes);
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    }

    // A resting sell closing one lot of m2501, sent as the order panel sends one; gives its
    // entrust number once its answer has been handled.
    QString PlaceClose(TfrmMain& window) {
        OrderInput order{};
        FixedText::write(order.contract_code, "m2501");
        FixedText::write(order.entrust_bs, "2");
        FixedText::write(order.futures_direction, "2");
        FixedText::write(order.futu_entrust_price, "3120");
        FixedText::write(order.entrust_amount, "1");
        FixedText::write(order.hedge_type, "0");
        FixedText::write(order.futures_account, "DL80001");
        const std::size_t before = peer->Orders().Entrusts("80001").size();
        const std::size_t queries = TradeRequestsOf({1504}).size();
        if (!window.OrderRoad().SendEntrust(order, 1) ||
            !pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > before; }))
            return {};
        // The answer's handler asks for the entrusts again.
        if (!pumpEventsUntil([&] { return TradeRequestsOf({1504}).size() > queries; }))
            return {};
        return QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    }

    static void ClickTradeTab(TfrmMain& window, int page) {
        QTabBar* tabs = window.TradePages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }

    static QString ReturnLine(TfrmMain& window) { return window.Status()->pnlReturnMsg()->text(); }
};

class EntrustLogInBothLanguages : public StatusLineWithPeer,
                                  public ::testing::WithParamInterface<int> {};

} // namespace

// The order panel refuses an order (the bill is not confirmed) while the answers of the
// queries the program sent after the last order's answer are on their way; a fill then
// makes the program ask for the funds once more. Their successes leave the refusal
// standing; the refresh button's query, asked for by the user, shows its success.
TEST_F(StatusLineWithPeer,
       TheProgramsOwnFundQueryLeavesARefusalStandingAndTheUsersShowsItsSuccess) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    const QString fundSuccess = QStringLiteral("『查资金』返回成功！");
    ClickTradeTab(window, TradeQueryPages::PageQueryFund);
    ASSERT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PageQueryFund);
    StringGrid* funds = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryFund"));
    ASSERT_NE(funds, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return !funds->cell(1, 3).isEmpty(); })) << Diagnosis();
    const QString number = PlaceClose(window);
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    QTest::mouseClick(window.EntrustPanel()->btnEntrust, Qt::LeftButton);
    const QString refusal = QStringLiteral("帐单尚未确认！");
    ASSERT_EQ(ReturnLine(window), refusal);

    // The fill's return makes the program ask for the funds; the grid, marked here, shows
    // when the answer has been handled.
    funds->setCell(1, 3, QString());
    const std::size_t fundQueries = TradeRequestsOf({1508}).size();
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3125));
    ASSERT_TRUE(pumpEventsUntil([&] {
        return TradeRequestsOf({1508}).size() > fundQueries && !funds->cell(1, 3).isEmpty();
    })) << Diagnosis();
    EXPECT_EQ(ReturnLine(window), refusal);
    EXPECT_EQ(window.Status()->pnlReturnMsg()->palette().color(QPalette::WindowText),
              QColor(255, 0, 0));

    auto* refresh = window.findChild<QToolButton*>(QStringLiteral("btnRefresh"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(pumpEventsUntil([&] { return ReturnLine(window) == fundSuccess; }))
        << ReturnLine(window).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, EntrustLogInBothLanguages,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

// A cancel asked with Delete on the order's row writes its line to the day's entrust log,
// which "委托日志" shows in the interface language.
TEST_P(EntrustLogInBothLanguages, ACancelsLineReadsInTheInterfaceLanguage) {
    ASSERT_TRUE(StartInLanguage(GetParam()));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    const QString number = PlaceClose(window);
    ASSERT_FALSE(number.isEmpty()) << Diagnosis();
    ClickTradeTab(window, TradeQueryPages::PageEntrust);
    StringGrid* entrusts = window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    int row = -1;
    ASSERT_TRUE(pumpEventsUntil([&] {
        row = RowHolding(*entrusts, "EntrustNo", number);
        return row > 0;
    }));
    entrusts->scrollTo(entrusts->model()->index(row - 1, 0));
    QTest::mouseClick(entrusts->viewport(), Qt::LeftButton, {},
                      entrusts->visualRect(entrusts->model()->index(row - 1, 0)).center());
    QTest::keyClick(entrusts, Qt::Key_Delete);
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s));

    ASSERT_TRUE(ChooseMenuItem(window, "mniNEntrustLog"));
    QWidget* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmLogView") && top->isVisible())
            view = top;
    ASSERT_NE(view, nullptr);
    auto* lines = view->findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    const QString text = GetParam() == LanguageId::English
                             ? QStringLiteral("Cancel sent, order no.: ")
                             : QStringLiteral("委托撤单，委托号：");
    const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d\\d ->") +
                                      QRegularExpression::escape(text + number) + u'$',
                                  QRegularExpression::MultilineOption);
    // The writer's thread puts the line into the file; the viewer's refresh reads it again.
    EXPECT_TRUE(pumpEventsUntil([&] {
        if (lines->toPlainText().contains(line))
            return true;
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("btnRefresh")),
                          Qt::LeftButton);
        return false;
    })) << lines->toPlainText().toStdString();
    view->close();
}
