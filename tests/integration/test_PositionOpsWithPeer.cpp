#include <algorithm>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IOrderRoad.h"
#include "IniFile.h"
#include "KeyStrokes.h"
#include "MainAccountServices.h"
#include "MainOrderRoad.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "PositionOperations.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TextsWhole.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "TfrmMain.h"
#include "TfrmQueryBill.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

namespace {

class PositionOpsWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
        recorded = peer->Orders().Entrusts("80001").size();
    }
    // The orders booked since the start, after those of the day's records.
    std::vector<PeerOrderBook::Entrust> Booked() const {
        const auto all = peer->Orders().Entrusts("80001");
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(recorded, all.size())),
                all.end()};
    }
    // The peer records a request before it books it: a test that reads the book or
    // moves the market waits for the booking.
    bool WaitForBooked(std::size_t count) {
        return pumpEventsUntil([&] { return Booked().size() == count; });
    }
    // The position page shows the contract; a real click makes its row current.
    bool ChoosePosition(TfrmMain& window, const QString& code) {
        return PositionRow(window, code) > 0;
    }
    StringGrid* HoldGrid(TfrmMain& window) {
        return window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
    }
    // The row of the contract on the position page after a refresh, clicked; -1 when it
    // does not show. A total of lots to wait for, when given.
    int PositionRow(TfrmMain& window, const QString& code, const QString& total = {}) {
        window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
        window.Links().Restore().btnRefreshClick();
        StringGrid* grid = HoldGrid(window);
        int found = -1;
        if (!pumpEventsUntil([&] {
                const int column = grid->columnByName(QStringLiteral("ContractCode"));
                const int enable = grid->columnByName(QStringLiteral("TotalEnable"));
                for (int row = 1; row < grid->rowCount(); ++row)
                    if (grid->cell(column, row).trimmed() == code &&
                        (total.isEmpty() || grid->cell(enable, row).trimmed() == total))
                        found = row;
                return found > 0;
            }))
            return -1;
        const QModelIndex index = grid->model()->index(found - 1, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        return grid->currentRow() == found ? found : -1;
    }
    void DoubleClickCell(StringGrid* grid, int row, const char* column) {
        const QModelIndex index =
            grid->model()->index(row - 1, grid->columnByName(QString::fromLatin1(column)));
        grid->scrollTo(index);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // [Param] settings of the account's MyTrade.ini, before the login reads them.
    void SetTradeParams(std::initializer_list<std::pair<const char*, int>> params) {
        const QString account = inProgram(QStringLiteral("80001"));
        ASSERT_TRUE(QDir().mkpath(account));
        IniFile ini(QDir(account).filePath(QStringLiteral("MyTrade.ini")));
        for (const auto& [key, value] : params)
            ini.writeInteger(QStringLiteral("Param"), QString::fromLatin1(key), value);
    }
    // The peer's market moves to the price and back, so that resting orders at it fill.
    bool CrossAt(double price) {
        return peer->SetMarketPrice("m2501", price) && peer->SetMarketPrice("m2501", 3100);
    }
    std::vector<TestPeer::Request> Orders() const { return TradeRequestsOf({1004}); }
    // The demo account starts with its bill unconfirmed, which bars the reverse and
    // lock commands: the user confirms it in its window.
    bool ConfirmBill(TfrmMain& window) { return ConfirmLoginBill(window); }
    // A button of the position page's tool panel.
    void ClickHoldTool(TfrmMain& window, const char* name) {
        auto* button = window.TradePages()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What the lock dialog proposed, however it was filled.
    struct LockForm {
        QString side, kp, lots, price;
        static LockForm Of(const TfrmLockHold& dialog) {
            return {dialog.edtEntrustBS->text(), dialog.edtEntrustKP->text(),
                    dialog.edtEntrustAmount->text(), dialog.edtEntrustPrice->text()};
        }
    };
    // The lock of the ten long lots sells ten to open at the bid, and the peer gets just that.
    void ExpectTheLockOfTheLongLots(const LockForm& shown, double bid) {
        EXPECT_EQ(shown.side, QStringLiteral("卖出"));
        EXPECT_EQ(shown.kp, QStringLiteral("开仓"));
        EXPECT_EQ(shown.lots, QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(shown.price.toDouble(), bid);
        ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
        const TestPeer::Request lock = Orders().back();
        EXPECT_EQ(lock.fields.at("entrust_bs"), "2");
        EXPECT_EQ(lock.fields.at("futures_direction"), "1");
        EXPECT_EQ(lock.fields.at("entrust_amount"), "10");
    }

    std::size_t recorded = 0;
};

} // namespace

TEST_F(PositionOpsWithPeer, AQuickCloseSellsTheWholePositionAtTheBidAfterItsConfirmation) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    QString shownKp;
    bool priceLocked = false;
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmHoldDone&>(shown);
        shownKp = dialog.edtEntrustKP->text();
        priceLocked = dialog.edtEntrustPrice->isReadOnly() && dialog.edtEntrustAmount->isReadOnly();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    window.Positions().btnQuickDropClick();
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shownKp, QStringLiteral("平仓"));
    EXPECT_TRUE(priceLocked);
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    const TestPeer::Request close = Orders().back();
    EXPECT_EQ(close.fields.at("contract_code"), "m2501");
    EXPECT_EQ(close.fields.at("entrust_bs"), "2");
    EXPECT_EQ(close.fields.at("futures_direction"), "2");
    EXPECT_EQ(close.fields.at("entrust_amount"), "10");
    EXPECT_DOUBLE_EQ(std::stod(close.fields.at("futu_entrust_price")), tick->bids[0].price);
    // At the bid it meets the market at once.
    ASSERT_TRUE(WaitForBooked(1)) << Diagnosis();
    EXPECT_EQ(Booked()[0].status, '8');
    EXPECT_EQ(peer->Orders().PositionOf("80001", "m2501").longLots, 0);
}

// The position forms show their price as the order panel shows prices, with the decimals
// of the contract's step: the bid of a quick close and of a reverse open, and the limit a
// market reverse goes at where the exchange takes no market order (elsewhere 0).
TEST_F(PositionOpsWithPeer, ThePositionFormsShowTheirPriceWithTheDecimalsOfTheStep) {
    const struct {
        const char* code;
        double market;
        int decimals;
        bool marketOrders;
    } contracts[] = {{"m2501", 3100, 0, true},
                     {"IF2501", 3800.4, 1, true},
                     {"cu2501", 75000, 0, false},
                     {"au2502", 615.52, 2, false}};
    for (const auto& c : contracts) {
        peer->Orders().SetPosition("80001", c.code, {2, 0, 0, 0, c.market, 0});
        ASSERT_TRUE(peer->SetMarketPrice(c.code, c.market)) << c.code;
    }
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ConfirmBill(window)) << Diagnosis();
    for (const auto& c : contracts)
        for (const char* button : {"btnQuickDrop", "btnDropOpen", "btnQuickDropOpen"}) {
            SCOPED_TRACE(std::string(c.code) + " " + button);
            ASSERT_TRUE(ChoosePosition(window, QString::fromLatin1(c.code)));
            const auto tick = peer->Orders().Quote(c.code);
            ASSERT_TRUE(tick);
            // The long position is sold: at the bid, or at the lower limit for the market.
            QString expected = QString::number(tick->bids[0].price, 'f', c.decimals);
            if (QLatin1String(button) == QLatin1String("btnQuickDropOpen"))
                expected = c.marketOrders ? QStringLiteral("0")
                                          : QString::number(tick->lower, 'f', c.decimals);
            QString shown;
            DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
                auto* edit = static_cast<TfrmHoldDone&>(dialog).edtEntrustPrice;
                // A reverse open's price comes with the contract's answer while it shows.
                pumpEventsUntil([&] { return !edit->text().isEmpty(); });
                shown = edit->text();
                QTest::mouseClick(static_cast<TfrmHoldDone&>(dialog).btnCancel, Qt::LeftButton);
            });
            ASSERT_NO_FATAL_FAILURE(ClickHoldTool(window, button));
            ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
            EXPECT_EQ(shown, expected);
        }
    EXPECT_TRUE(Orders().empty());
}

TEST_F(PositionOpsWithPeer, ARefusedConfirmationSendsNothing) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [](QWidget& shown) {
        QTest::mouseClick(static_cast<TfrmHoldDone&>(shown).btnCancel, Qt::LeftButton);
    });
    window.Positions().btnQuickDropClick();
    EXPECT_EQ(answerer.Answered(), 1);
    QTest::qWait(200);
    EXPECT_TRUE(Orders().empty());
}

TEST_F(PositionOpsWithPeer, ADoubleClickedPositionFillsTheClosingOrderThatThePeerBooks) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    const int row = PositionRow(window, QStringLiteral("m2501"));
    ASSERT_GT(row, 0);
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    DoubleClickCell(HoldGrid(window), row, "TotalEnable");
    OrderPanel& panel = *window.EntrustPanel();
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 1); // a long row closes by selling
    EXPECT_TRUE(panel.cbbEntrustKP->currentText().startsWith(QLatin1Char('2')));
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("10"));
    // The contract answer brings the bid into the empty price.
    ASSERT_TRUE(pumpEventsUntil([&] { return !panel.edtEntrustPrice->text().isEmpty(); }))
        << Diagnosis();
    EXPECT_DOUBLE_EQ(panel.edtEntrustPrice->text().toDouble(), tick->bids[0].price);
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    const TestPeer::Request close = Orders().back();
    EXPECT_EQ(close.fields.at("entrust_bs"), "2");
    EXPECT_EQ(close.fields.at("futures_direction"), "2");
    EXPECT_EQ(close.fields.at("entrust_amount"), "10");
    ASSERT_TRUE(WaitForBooked(1)) << Diagnosis();
    ASSERT_TRUE(CrossAt(tick->bids[0].price + 1));
    EXPECT_EQ(peer->Orders().PositionOf("80001", "m2501").longLots, 0);
}

TEST_F(PositionOpsWithPeer, AFastCloseFreesThePendingCloseAndClosesEverythingAtTheAsk) {
    SetTradeParams({{"DbFastClose", 1}});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    // A close of 4 lots rests far above the market and ties those lots up.
    OrderInput pending = window.Orders().InitOrderInput();
    FixedText::write(pending.contract_code, "m2501");
    FixedText::write(pending.entrust_bs, "2");
    FixedText::write(pending.futures_direction, "2");
    FixedText::write(pending.futu_entrust_price, "3150");
    FixedText::write(pending.entrust_amount, "4");
    ASSERT_TRUE(window.OrderRoad().SendEntrust(pending, 1));
    ASSERT_TRUE(WaitForBooked(1));
    const int row = PositionRow(window, QStringLiteral("m2501"), QStringLiteral("6"));
    ASSERT_GT(row, 0) << Diagnosis();
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    DoubleClickCell(HoldGrid(window), row, "ContractCode");
    // The free 6 lots go at once; the pending order is cancelled and its 4 lots follow
    // at the same price once the cancel is confirmed.
    ASSERT_TRUE(pumpEventsUntil([&] { return Orders().size() == 3; })) << Diagnosis();
    const auto orders = Orders();
    EXPECT_EQ(orders[1].fields.at("entrust_amount"), "6");
    EXPECT_EQ(orders[2].fields.at("entrust_amount"), "4");
    for (const TestPeer::Request& order : {orders[1], orders[2]}) {
        EXPECT_EQ(order.fields.at("entrust_bs"), "2");
        EXPECT_EQ(order.fields.at("futures_direction"), "2");
        EXPECT_DOUBLE_EQ(std::stod(order.fields.at("futu_entrust_price")), tick->asks[0].price);
    }
    const auto entrusts = Booked();
    ASSERT_EQ(entrusts.size(), 3u);
    EXPECT_EQ(entrusts[0].status, '6'); // the first one, cancelled
    EXPECT_TRUE(window.EntrustPanel()->edtEntrustAmount->text().isEmpty());
    ASSERT_TRUE(CrossAt(tick->asks[0].price + 1));
    EXPECT_EQ(peer->Orders().PositionOf("80001", "m2501").longLots, 0);
}

TEST_F(PositionOpsWithPeer, AnUnconfirmedBillBarsTheReverseAndLockCommands) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(window.Orders().Checks().BillUnconfirmed());
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    int dialogs = 0;
    DialogAnswerer holdDone(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        ++dialogs;
        static_cast<QDialog&>(shown).reject();
    });
    DialogAnswerer lock(QStringLiteral("frmLockHold"), [&](QWidget& shown) {
        ++dialogs;
        static_cast<QDialog&>(shown).reject();
    });
    const struct {
        const char* button;
        const char* title;
    } commands[] = {
        {"btnDropOpen", "反向开仓"}, {"btnQuickDropOpen", "市价反手"}, {"btnLockHold", "锁仓"}};
    for (const auto& command : commands) {
        const std::size_t before = boxes->shown().size();
        ClickHoldTool(window, command.button);
        ASSERT_EQ(boxes->shown().size(), before + 1) << command.button;
        EXPECT_EQ(boxes->shown().back().text, QStringLiteral("帐单尚未确认！"));
        EXPECT_EQ(boxes->shown().back().title, QString::fromUtf8(command.title));
    }
    QTest::qWait(100);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(Orders().empty());
}

// Reverse open, both ways: the close and then the open of the same lots on the other
// side, which the peer's book shows as a short position in place of the long one.
class ReverseOpenWithPeer : public PositionOpsWithPeer,
                            public ::testing::WithParamInterface<int> {};

TEST_P(ReverseOpenWithPeer, TheLongPositionTurnsShort) {
    const int dropOpenType = GetParam();
    SetTradeParams({{"DropOpenType", dropOpenType}});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ConfirmBill(window)) << Diagnosis();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    QString shownKp, shownSide, shownLots, shownPrice;
    bool priceEditable = false;
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmHoldDone&>(shown);
        // The contract answer brings the best bid into the form while it shows.
        pumpEventsUntil([&] { return !dialog.edtEntrustPrice->text().isEmpty(); });
        shownKp = dialog.edtEntrustKP->text();
        shownSide = dialog.edtEntrustBS->text();
        shownLots = dialog.edtEntrustAmount->text();
        shownPrice = dialog.edtEntrustPrice->text();
        priceEditable = !dialog.edtEntrustPrice->isReadOnly();
        // The market falls while the form shows: the close rests at the bid it showed.
        peer->SetMarketPrice("m2501", 3090);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ClickHoldTool(window, "btnDropOpen");
    ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
    EXPECT_EQ(shownKp, QStringLiteral("反向开仓"));
    EXPECT_EQ(shownSide, QStringLiteral("卖出"));
    EXPECT_EQ(shownLots, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(shownPrice.toDouble(), tick->bids[0].price);
    EXPECT_TRUE(priceEditable);

    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    const TestPeer::Request close = Orders().front();
    EXPECT_EQ(close.fields.at("entrust_bs"), "2");
    EXPECT_EQ(close.fields.at("futures_direction"), "2");
    EXPECT_EQ(close.fields.at("entrust_amount"), "10");
    if (dropOpenType == 0) {
        // The open waits for the close's fill.
        QTest::qWait(300);
        EXPECT_EQ(Orders().size(), 1u);
        EXPECT_FALSE(window.FollowUps().Empty());
        ASSERT_TRUE(CrossAt(tick->bids[0].price + 1));
    }
    ASSERT_TRUE(pumpEventsUntil([&] { return Orders().size() == 2; })) << Diagnosis();
    const TestPeer::Request open = Orders().back();
    EXPECT_EQ(open.fields.at("entrust_bs"), "2");
    EXPECT_EQ(open.fields.at("futures_direction"), "1");
    EXPECT_EQ(open.fields.at("entrust_amount"), "10");
    EXPECT_DOUBLE_EQ(std::stod(open.fields.at("futu_entrust_price")), tick->bids[0].price);
    ASSERT_TRUE(CrossAt(tick->bids[0].price + 1));
    const auto position = peer->Orders().PositionOf("80001", "m2501");
    EXPECT_EQ(position.longLots, 0);
    EXPECT_EQ(position.shortLots, 10);
    EXPECT_TRUE(pumpEventsUntil([&] { return window.FollowUps().Empty(); }));
}

INSTANTIATE_TEST_SUITE_P(BothWays, ReverseOpenWithPeer, ::testing::Values(0, 1));

// The position dialogs in each interface language.
class PositionDialogsInLanguages : public PositionOpsWithPeer,
                                   public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PositionOpsWithPeer::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(StartInLanguage(GetParam()));
        }
    }
    void TearDown() override {
        PositionOpsWithPeer::TearDown();
        AppPaths::setProgramFolder(QString());
    }
};

// The market reverse's form names its mode whole in the open/close field, as every field
// it only shows: the user reads what is about to go before saying yes.
TEST_P(PositionDialogsInLanguages, TheMarketReverseFormShowsItsFieldsWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ConfirmBill(window)) << Diagnosis();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    QString shownKp;
    std::vector<std::string> cut;
    bool onScreen = false;
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmHoldDone&>(shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        shownKp = dialog.edtEntrustKP->text();
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            if (field->isVisible() && !TextsWhole::fieldWhole(*field))
                cut.push_back(field->objectName().toStdString() + " \"" +
                              field->text().toStdString() + "\" in " +
                              std::to_string(field->width()));
        onScreen = dialog.screen()->availableGeometry().contains(dialog.frameGeometry());
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    ClickHoldTool(window, "btnQuickDropOpen");
    ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
    EXPECT_EQ(shownKp, TransText(QStringLiteral("市价反手"), '2'));
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_TRUE(onScreen);
    EXPECT_TRUE(Orders().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PositionDialogsInLanguages,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

// A market reverse's close fills at once, before the order list could name it: the
// open follows all the same, and the long position ends short, not flat.
TEST_F(PositionOpsWithPeer, AMarketReverseEndsReversedWhenItsCloseFillsAtOnce) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ConfirmBill(window)) << Diagnosis();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    QString shownPrice, shownLots;
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmHoldDone&>(shown);
        shownPrice = dialog.edtEntrustPrice->text();
        shownLots = dialog.edtEntrustAmount->text();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ClickHoldTool(window, "btnQuickDropOpen");
    ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
    EXPECT_EQ(shownPrice, QStringLiteral("0"));
    EXPECT_EQ(shownLots, QStringLiteral("10"));
    // The market trades at the close's side, so that it fills wherever the peer rests it.
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    ASSERT_TRUE(WaitForBooked(1)) << Diagnosis();
    ASSERT_TRUE(CrossAt(3090));
    ASSERT_TRUE(pumpEventsUntil([&] { return Orders().size() == 2; })) << Diagnosis();
    const auto orders = Orders();
    const char* const kp[] = {"2", "1"}; // the close, then the open
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(orders[i].fields.at("contract_code"), "m2501") << i;
        EXPECT_EQ(orders[i].fields.at("entrust_bs"), "2") << i;
        EXPECT_EQ(orders[i].fields.at("futures_direction"), kp[i]) << i;
        EXPECT_EQ(orders[i].fields.at("entrust_amount"), "10") << i;
        EXPECT_DOUBLE_EQ(std::stod(orders[i].fields.at("futu_entrust_price")), 0) << i;
    }
    ASSERT_TRUE(CrossAt(3090));
    const auto position = peer->Orders().PositionOf("80001", "m2501");
    EXPECT_EQ(position.longLots, 0);
    EXPECT_EQ(position.shortLots, 10);
    EXPECT_TRUE(window.FollowUps().Empty());
    EXPECT_EQ(Orders().size(), 2u);
}

// Keys alone: F7, the arrows to the position, Tab to "锁仓"; in the dialog the arrows put
// the keys on the buy side's cell, which shows it, and Return proposes the lock there as
// the double click does.
TEST_F(PositionOpsWithPeer, TheKeysOnTheBuySideProposeTheLockAsItsDoubleClickDoes) {
    using KeyStrokes::pressKey;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    pressKey(window, Qt::Key_F7);
    StringGrid* holds = HoldGrid(window);
    ASSERT_EQ(QApplication::focusWidget(), holds);
    int position = -1;
    ASSERT_TRUE(pumpEventsUntil([&] {
        position = RowHolding(*holds, "ContractCode", QStringLiteral("m2501"));
        return position > 0;
    }));
    while (holds->currentRow() < position)
        pressKey(window, Qt::Key_Down);
    for (int press = 0; press < 8 && QApplication::focusWidget()->objectName() != u"btnLockHold";
         ++press)
        pressKey(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnLockHold"));

    bool markOnTheSide = false;
    bool markElsewhere = true;
    LockForm proposed;
    // True when the keys filled the order and pressed "下单".
    const auto lockByKeys = [&](TfrmLockHold& dialog) {
        StringGrid* grid = dialog.AdvGrid_LockHold;
        const int longColumn = grid->columnByName(QStringLiteral("BHoldAmount"));
        if (!pumpEventsUntil(
                [&] { return grid->cell(longColumn, 1).trimmed() == QStringLiteral("10"); }))
            return false;
        for (int press = 0; press < 12 && QApplication::focusWidget() != grid; ++press)
            pressKey(dialog, Qt::Key_Tab);
        for (int press = 0; press < 6 && grid->currentColumn() != longColumn; ++press)
            pressKey(dialog, Qt::Key_Right);
        if (grid->currentColumn() != longColumn)
            return false;
        // The cell the keys are on is framed in the highlight; the code beside it is not.
        const QImage seen = grid->viewport()->grab().toImage();
        const QColor mark = grid->palette().color(QPalette::Highlight);
        const auto framed = [&](int column) {
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            return seen.pixelColor(cell.left() + 1, cell.center().y()) == mark &&
                   seen.pixelColor(cell.center().x(), cell.bottom() - 1) == mark;
        };
        markOnTheSide = framed(longColumn);
        markElsewhere = framed(grid->columnByName(QStringLiteral("EntrustCode")));
        pressKey(dialog, Qt::Key_Return);
        pumpEventsUntil([&] { return !dialog.edtEntrustPrice->text().isEmpty(); });
        proposed = LockForm::Of(dialog);
        if (proposed.side.isEmpty())
            return false;
        for (int press = 0; press < 12 && QApplication::focusWidget() != dialog.btnOK; ++press)
            pressKey(dialog, Qt::Key_Tab);
        pressKey(dialog, Qt::Key_Space);
        return true;
    };
    DialogAnswerer answerer(QStringLiteral("frmLockHold"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmLockHold&>(shown);
        if (!lockByKeys(dialog))
            pressKey(dialog, Qt::Key_Escape);
    });
    pressKey(window, Qt::Key_Space);
    ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
    EXPECT_TRUE(markOnTheSide);
    EXPECT_FALSE(markElsewhere);
    ExpectTheLockOfTheLongLots(proposed, tick->bids[0].price);
    if (HasFatalFailure())
        return;
}

TEST_F(PositionOpsWithPeer, ALockOpensTheOtherSideThatThePeerBooks) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ConfirmBill(window)) << Diagnosis();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    LockForm proposed;
    DialogAnswerer answerer(QStringLiteral("frmLockHold"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmLockHold&>(shown);
        StringGrid* grid = dialog.AdvGrid_LockHold;
        const int longColumn = grid->columnByName(QStringLiteral("BHoldAmount"));
        // The dialog asks for the contract's positions when it shows.
        if (!pumpEventsUntil(
                [&] { return grid->cell(longColumn, 1).trimmed() == QStringLiteral("10"); }))
            return;
        const QModelIndex cell = grid->model()->index(0, longColumn);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        pumpEventsUntil([&] { return !dialog.edtEntrustPrice->text().isEmpty(); });
        proposed = LockForm::Of(dialog);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ClickHoldTool(window, "btnLockHold");
    ASSERT_EQ(answerer.Answered(), 1) << Diagnosis();
    ExpectTheLockOfTheLongLots(proposed, tick->bids[0].price);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForBooked(1)) << Diagnosis();
    ASSERT_TRUE(CrossAt(tick->bids[0].price + 1));
    const auto position = peer->Orders().PositionOf("80001", "m2501");
    EXPECT_EQ(position.longLots, 10);
    EXPECT_EQ(position.shortLots, 10);
}
