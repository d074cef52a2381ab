#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "ControlTag.h"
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
    static QColor ReturnLineColor(TfrmMain& window) {
        return window.Status()->pnlReturnMsg()->palette().color(QPalette::WindowText);
    }
    static bool LinksUp(TfrmMain& window) {
        return ControlTag::tag(window.TradeLinkIcon()) == 0 &&
               ControlTag::tag(window.PushLinkIcon()) == 0;
    }
    // The application log of the day, where every text of the links is written.
    QString ApplicationLog() const {
        const QString day = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
        return readGbk(inProgram(QStringLiteral("Log/App") + day + QStringLiteral(".log")));
    }
};

struct LinkDrop {
    const char* name;
    bool pushLink;
    const char* dropped;
    const char* restored;
};

class LinkBackOnTheStatusLine : public StatusLineWithPeer,
                                public ::testing::WithParamInterface<LinkDrop> {};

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

// A link the broker dropped comes back by itself within moments: the line that told of
// the drop says that it is back, in black, as soon as it is.
TEST_P(LinkBackOnTheStatusLine, SaysTheLinkIsBackInPlaceOfItsDrop) {
    const LinkDrop& drop = GetParam();
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    peer->DropLinks(drop.pushLink);
    const QString restored = QString::fromUtf8(drop.restored);
    EXPECT_TRUE(pumpEventsUntil([&] { return ReturnLine(window) == restored && LinksUp(window); }))
        << ReturnLine(window).toStdString();
    EXPECT_EQ(ReturnLineColor(window), QColor(Qt::black));
    // The log's writer has its own thread.
    QString log;
    EXPECT_TRUE(pumpEventsUntil([&] { return (log = ApplicationLog()).contains(restored); }));
    const qsizetype droppedAt = log.indexOf(QString::fromUtf8(drop.dropped));
    EXPECT_GE(droppedAt, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(restored), droppedAt) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkBackOnTheStatusLine,
    ::testing::Values(LinkDrop{"Trade", false, "与交易服务器通信中断，正在尝试重连...",
                               "与交易服务器重新建立连接成功！"},
                      LinkDrop{"Push", true, "与主推服务器通信中断，正在尝试重连...",
                               "与主推服务器重新建立连接成功！"}),
    [](const ::testing::TestParamInfo<LinkDrop>& info) { return std::string(info.param.name); });

// The broker and its login site gone: the links cannot come back and asking the site for
// other servers fails, in red. When both return, the links come back by themselves and
// the line says so in place of the failure.
TEST_F(StatusLineWithPeer, AfterAFailedServerSwitchTheLineSaysTheLinksAreBack) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    const std::uint16_t tradePort = peer->TradePort();
    const std::uint16_t pushPort = peer->PushPort();
    const std::uint16_t sitePort = site.port();
    peer->Stop();
    site.stop();
    const QString failed = QStringLiteral("切换服务器失败!");
    ASSERT_TRUE(pumpEventsUntil([&] { return ReturnLine(window) == failed; }))
        << ReturnLine(window).toStdString();
    EXPECT_EQ(ReturnLineColor(window), QColor(255, 0, 0));

    ASSERT_TRUE(site.start(sitePort));
    ASSERT_TRUE(peer->Start(tradePort, pushPort));
    const QStringList restored = {QStringLiteral("与交易服务器重新建立连接成功！"),
                                  QStringLiteral("与主推服务器重新建立连接成功！")};
    EXPECT_TRUE(pumpEventsUntil([&] {
        return LinksUp(window) && restored.contains(ReturnLine(window));
    })) << ReturnLine(window).toStdString();
    EXPECT_EQ(ReturnLineColor(window), QColor(Qt::black));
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
