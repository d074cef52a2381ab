// The order panel's boxes and buttons as a keyboard user meets them in the logged-in main
// window at its default size: the box or button the cursor stands in looks different from
// those it does not, whichever key brought it there; and after login the keys start in the
// first field of the user's order of the fields.
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "IniFile.h"
#include "KeyStrokes.h"
#include "MiniWindows.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "TfrmMain.h"
#include "TfrmMiniEntrust.h"

namespace {

struct FocusKey {
    const char* name;
    Qt::Key key;
};

std::ostream& operator<<(std::ostream& out, const FocusKey& c) {
    return out << c.name;
}

std::string FocusName() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName().toStdString() : std::string("no focus");
}

QImage PanelLook(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

class OrderPanelFocusWithPeer : public PeerLoginTest,
                                public ::testing::WithParamInterface<FocusKey> {};

class OrderPanelButtonsFocusWithPeer : public PeerLoginTest {};

TEST_P(OrderPanelFocusWithPeer, TheSideAndOpenCloseBoxesShowTheCursorWhenKeysBringIt) {
    const Qt::Key key = GetParam().key;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(panel.cbbEntrustBS->isVisible() && panel.cbbEntrustKP->isVisible());

    // The user clicks into the contract field: neither box holds the cursor.
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(panel.cbbEntrustCode->hasFocus());
    const QImage sidePlain = PanelLook(*panel.cbbEntrustBS);
    const QImage openClosePlain = PanelLook(*panel.cbbEntrustKP);

    QTest::keyClick(QApplication::focusWidget(), key);
    // Tab stops at the trading code below the contract; Enter passes it.
    if (key == Qt::Key_Tab) {
        ASSERT_EQ(QApplication::focusWidget(), panel.cbbFutuAccount) << FocusName();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    ASSERT_TRUE(panel.cbbEntrustBS->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    EXPECT_NE(PanelLook(*panel.cbbEntrustBS), sidePlain) << "the side box shows no cursor";
    EXPECT_EQ(PanelLook(*panel.cbbEntrustKP), openClosePlain);

    QTest::keyClick(QApplication::focusWidget(), key);
    // Tab stops at the hedge box beside the side; Enter passes it by.
    if (key == Qt::Key_Tab) {
        ASSERT_EQ(QApplication::focusWidget(), panel.chkHedge) << FocusName();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    ASSERT_TRUE(panel.cbbEntrustKP->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    EXPECT_NE(PanelLook(*panel.cbbEntrustKP), openClosePlain)
        << "the open/close box shows no cursor";
    // The mark leaves with the cursor.
    EXPECT_EQ(PanelLook(*panel.cbbEntrustBS), sidePlain);

    QTest::keyClick(QApplication::focusWidget(), key);
    // Tab stops at the price mode left of the price; Enter passes it by.
    if (key == Qt::Key_Tab) {
        ASSERT_EQ(QApplication::focusWidget(), panel.lblEntrustPrice) << FocusName();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    ASSERT_TRUE(panel.edtEntrustPrice->hasFocus()) << FocusName();
    EXPECT_EQ(PanelLook(*panel.cbbEntrustKP), openClosePlain);
}

INSTANTIATE_TEST_SUITE_P(Keys, OrderPanelFocusWithPeer,
                         ::testing::Values(FocusKey{"Enter", Qt::Key_Return},
                                           FocusKey{"Tab", Qt::Key_Tab}),
                         [](const ::testing::TestParamInfo<FocusKey>& info) {
                             return std::string(info.param.name);
                         });

// The order buttons reached by Tab, in the order they are seen (the market button left of the
// order button), show that Space now presses them, and only while they do.
TEST_F(OrderPanelButtonsFocusWithPeer, TheOrderButtonsShowTheCursorWhenTabBringsIt) {
    // The market order button is on in the account's settings.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("80001")));
    IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
        .writeString(QStringLiteral("Param"), QStringLiteral("MarketOrder"), QStringLiteral("1"));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(panel.btnEntrust->isVisible() && panel.btnMarketOrder->isVisible());
    ASSERT_LT(panel.btnMarketOrder->mapToGlobal(QPoint(0, 0)).x(),
              panel.btnEntrust->mapToGlobal(QPoint(0, 0)).x());
    QTest::mouseClick(panel.edtEntrustAmount, Qt::LeftButton);
    ASSERT_TRUE(panel.edtEntrustAmount->hasFocus());
    const QImage orderPlain = PanelLook(*panel.btnEntrust);
    const QImage marketPlain = PanelLook(*panel.btnMarketOrder);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel.btnMarketOrder) << FocusName();
    EXPECT_NE(PanelLook(*panel.btnMarketOrder), marketPlain) << "the market button shows no cursor";
    EXPECT_EQ(PanelLook(*panel.btnEntrust), orderPlain);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel.btnEntrust) << FocusName();
    EXPECT_NE(PanelLook(*panel.btnEntrust), orderPlain) << "the order button shows no cursor";
    EXPECT_EQ(PanelLook(*panel.btnMarketOrder), marketPlain);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), panel.edtEntrustAmount) << FocusName();
}

class PriceModeKeysWithPeer : public PeerLanguageTest {};

// The price mode turns without the mouse: Tab reaches its caption where it stands, left of the
// price (open/close, mode, price, both ways), never on the road Enter takes; the caption shows
// the cursor, Space turns it as the double click does, and the account keeps the mode.
TEST_P(PriceModeKeysWithPeer, TabReachesThePriceModeAndSpaceTurnsIt) {
    const bool english = GetParam() == LanguageId::English;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    QLabel* mode = panel.lblEntrustPrice;
    ASSERT_TRUE(mode->isVisible());
    ASSERT_EQ(mode->text().toStdString(), english ? "Fixed" : "固定价");
    const QImage plain = PanelLook(*mode);

    // Enter walks the fields to the lots without stopping on the caption.
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    for (int i = 0; i < 8 && QApplication::focusWidget() != panel.edtEntrustAmount; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), mode);
    }
    ASSERT_EQ(QApplication::focusWidget(), panel.edtEntrustAmount) << FocusName();
    // Shift+Tab goes back through the price to the caption before it, and on to the
    // open/close; Tab comes forward the same way.
    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    } steps[] = {
        {Qt::ShiftModifier, panel.edtEntrustPrice}, {Qt::ShiftModifier, mode},
        {Qt::ShiftModifier, panel.cbbEntrustKP},    {Qt::NoModifier, mode},
        {Qt::NoModifier, panel.edtEntrustPrice},    {Qt::ShiftModifier, mode},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), step.lands) << FocusName();
        EXPECT_EQ(PanelLook(*mode) != plain, step.lands == mode) << "the price mode's look";
    }

    const QString settings = inProgram(QStringLiteral("80001/MyTrade.ini"));
    const auto kept = [&] {
        return IniFile(settings)
            .readString(QStringLiteral("Param"), QStringLiteral("FlashEntrustPrice"))
            .toStdString();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(mode->text().toStdString(), english ? "Follow" : "跟随价");
    EXPECT_EQ(kept(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(mode->text().toStdString(), english ? "Fixed" : "固定价");
    EXPECT_EQ(kept(), "0");

    // The mark leaves with the cursor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panel.edtEntrustPrice) << FocusName();
    EXPECT_EQ(PanelLook(*mode), plain);
}

INSTANTIATE_TEST_SUITE_P(Languages, PriceModeKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

class PanelKeysWithPeer : public PeerLanguageTest {
protected:
    // Logged in and shown for typing, the keys in the contract box, where the panel starts.
    OrderPanel* TypingPanel(TfrmMain& window) {
        if (!LogInAndStartUp(window) || !ShowForTyping(window)) {
            ADD_FAILURE() << Diagnosis();
            return nullptr;
        }
        OrderPanel* panel = window.EntrustPanel();
        if (QApplication::focusWidget() != panel->cbbEntrustCode) {
            ADD_FAILURE() << "the keys start in " << FocusName();
            return nullptr;
        }
        return panel;
    }
};

// The hedge box is a stop of Tab where it stands, beside the side, both ways; the cursor on it
// is seen, its caption framed as a check box's text is; Space ticks it. Enter's road from the
// side goes on to the open/close as before.
TEST_P(PanelKeysWithPeer, TabStopsAtTheHedgeBoxBesideTheSideAndItsCaptionShowsTheCursor) {
    TfrmMain window;
    OrderPanel* typing = TypingPanel(window);
    ASSERT_NE(typing, nullptr);
    OrderPanel& panel = *typing;
    ASSERT_TRUE(panel.chkHedge->isVisible() && panel.lblHedge->isVisible());
    const QImage boxPlain = PanelLook(*panel.chkHedge);
    const QImage captionPlain = PanelLook(*panel.lblHedge);

    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    } steps[] = {
        {Qt::NoModifier, panel.cbbFutuAccount}, {Qt::NoModifier, panel.cbbEntrustBS},
        {Qt::NoModifier, panel.chkHedge},       {Qt::NoModifier, panel.cbbEntrustKP},
        {Qt::ShiftModifier, panel.chkHedge},    {Qt::ShiftModifier, panel.cbbEntrustBS},
        {Qt::NoModifier, panel.chkHedge},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), step.lands) << FocusName();
        const bool onHedge = step.lands == panel.chkHedge;
        EXPECT_EQ(PanelLook(*panel.chkHedge) != boxPlain, onHedge) << "the hedge box's look";
        EXPECT_EQ(PanelLook(*panel.lblHedge) != captionPlain, onHedge) << "the caption's look";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(panel.chkHedge->isChecked());

    // Enter walks the fields past it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), panel.cbbEntrustBS) << FocusName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), panel.cbbEntrustKP) << FocusName();
}

// Tab from the contract field walks the whole panel, its information fields too (top down, as
// they stand), and on out of it: every stop is a control the user sees and that shows the
// cursor, none is hidden or drawn nowhere.
TEST_P(PanelKeysWithPeer, EveryStopOfTabThroughThePanelIsSeen) {
    TfrmMain window;
    OrderPanel* typing = TypingPanel(window);
    ASSERT_NE(typing, nullptr);
    OrderPanel& panel = *typing;
    const auto top = [&](const QWidget* stop) { return stop->mapTo(&panel, QPoint()).y(); };
    QWidget* previous = nullptr;
    QImage previousLook;
    for (int step = 1; step <= 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        ASSERT_NE(stop, nullptr);
        EXPECT_TRUE(stop->isVisible() && !stop->visibleRegion().isEmpty())
            << FocusName() << " after " << step << " Tabs is not seen";
        // The stop left looks otherwise than while it held the cursor.
        if (previous != nullptr) {
            EXPECT_NE(PanelLook(*previous), previousLook)
                << previous->objectName().toStdString() << " showed no cursor";
        }
        if (!panel.isAncestorOf(stop))
            return;
        // The information fields one under the other, top down.
        if (previous != nullptr && qobject_cast<QLineEdit*>(previous) &&
            panel.lbledtBuyPrice->parentWidget() == previous->parentWidget()) {
            EXPECT_LT(top(previous), top(stop))
                << FocusName() << " came after " << previous->objectName().toStdString();
        }
        previous = stop;
        previousLook = PanelLook(*stop);
    }
    FAIL() << "Tab never left the panel: " << FocusName();
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

// A field order of the entrust settings, the field that then takes the keys after login,
// and a key it takes with what it then holds (a box's item by its index).
struct FieldOrder {
    const char* name;
    const char* order;
    const char* field;
    Qt::Key key;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const FieldOrder& c) {
    return out << c.name;
}

class AfterLoginFocusWithPeer : public PeerLoginTest,
                                public ::testing::WithParamInterface<FieldOrder> {
protected:
    // Logged in with the case's field order in the account's settings, as the entrust
    // settings dialog leaves them, and shown for typing.
    void LogInWithTheFieldOrder(TfrmMain& window) {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("80001")));
        IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
            .writeString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"),
                         QString::fromUtf8(GetParam().order));
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        ASSERT_TRUE(ShowForTyping(window));
    }
};

TEST_P(AfterLoginFocusWithPeer, TheKeysStartInTheFirstFieldOfTheUsersOrder) {
    const FieldOrder& c = GetParam();
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(LogInWithTheFieldOrder(window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName().toStdString(), c.field);
    QTest::keyClick(focused, c.key);
    auto* field = window.EntrustPanel()->findChild<QWidget*>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    auto* box = qobject_cast<QComboBox*>(field);
    const QString shown =
        box ? QString::number(box->currentIndex()) : qobject_cast<QLineEdit*>(field)->text();
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
}

// Ctrl+M hands the entry to the mini window; Esc there gives it back, and the keys with it to
// the first field of the user's order, as after login, wherever they were before (F3 had them
// in the orders).
TEST_P(AfterLoginFocusWithPeer, EscFromTheMiniWindowGivesTheKeysBackToTheFirstField) {
    const FieldOrder& c = GetParam();
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(LogInWithTheFieldOrder(window));
    KeyStrokes::pressKey(window, Qt::Key_F3);
    ASSERT_FALSE(window.EntrustPanel()->isAncestorOf(QApplication::focusWidget())) << FocusName();
    KeyStrokes::pressKey(window, Qt::Key_M, Qt::ControlModifier);
    const QPointer<TfrmMiniEntrust> mini = window.Minis().MiniEntrust();
    ASSERT_FALSE(mini.isNull()) << "Ctrl+M opened no mini window";
    ASSERT_TRUE(QTest::qWaitForWindowActive(mini));
    ASSERT_TRUE(pumpEventsUntil([&] { return mini->isAncestorOf(QApplication::focusWidget()); }));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return window.isVisible() && (mini.isNull() || !mini->isVisible()); }));
    // The window manager hands the keys back to the main window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName().toStdString(), c.field);
    EXPECT_TRUE(window.EntrustPanel()->isAncestorOf(focused) && focused->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Orders, AfterLoginFocusWithPeer,
                         ::testing::Values(FieldOrder{"PriceFirst", "价格|数量|合约|买卖|开平|",
                                                      "edtEntrustPrice", Qt::Key_3, "3"},
                                           FieldOrder{"SideFirst", "买卖|合约|开平|价格|数量|",
                                                      "cbbEntrustBS", Qt::Key_2, "1"}),
                         [](const ::testing::TestParamInfo<FieldOrder>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
