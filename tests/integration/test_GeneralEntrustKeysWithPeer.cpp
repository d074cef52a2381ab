// The general entrust window worked from the keyboard alone, once it is open in the
// logged-in main window: where the cursor goes and that the user can see it there.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "ElidedLabel.h"
#include "IniFile.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "ServerFunctions.h"
#include "ShownBoxes.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"
#include "WholeInSight.h"
#include "uTranslation.h"

namespace {

using namespace std::chrono_literals;

// The window opened in the logged-in main window, and the keys as X sends them.
template <class Base> class EntrustKeysTest : public Base {
protected:
    // Logged in, the day's bill confirmed, and the window opened from its menu item; the
    // cursor is where the window put it.
    QWidget* Open(TfrmMain& window) {
        if (!this->LogInAndStartUp(window)) {
            ADD_FAILURE() << this->Diagnosis();
            return nullptr;
        }
        if (::testing::AssertionResult shown = this->ShowToTrade(window); !shown) {
            ADD_FAILURE() << shown.message();
            return nullptr;
        }
        if (::testing::AssertionResult chosen = ChooseMenuItem(window, "mniNCommEntrust");
            !chosen) {
            ADD_FAILURE() << chosen.message();
            return nullptr;
        }
        return window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    }

    static std::string FocusName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName().toStdString() : std::string("no focus");
    }
    // A key as X delivers it: to the widget that has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    static void Type(const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, text);
    }
    // A limit order typed from the code box, m2501 unless told, `key` leading from each field
    // to the next: its trading code waited for, the side and open/close as they are, price and
    // lots typed over; the keys end on the order button.
    static void TypeLimitOrder(QWidget& form, Qt::Key key, const char* price, const char* lots,
                               const char* code = "m2501", const char* tradingCode = "DL80001") {
        ASSERT_EQ(FocusName(), "cbbEntrustCode");
        ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(code)));
        auto* codes = form.findChild<QComboBox*>(QStringLiteral("cbbFutuAccount"));
        ASSERT_NO_FATAL_FAILURE(Press(key));
        ASSERT_TRUE(
            pumpEventsUntil([&] { return codes->currentText() == QLatin1String(tradingCode); }));
        // Tab stops at the trading code; Enter passed it.
        if (FocusName() == "cbbFutuAccount") {
            ASSERT_NO_FATAL_FAILURE(Press(key));
        }
        for (const char* typed : {"", "", price, lots, ""}) {
            if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_A, Qt::ControlModifier));
                ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(typed)));
            }
            ASSERT_NO_FATAL_FAILURE(Press(key));
            // Tab stops at the hedge box beside the side; Enter passes it.
            if (FocusName() == "chkHedge") {
                ASSERT_NO_FATAL_FAILURE(Press(key));
            }
        }
        ASSERT_EQ(FocusName(), "btnEntrust");
    }
    // The key sends the order: the peer books it and puts its request on record, in that
    // order, so the record is what is waited for. The request the peer got.
    void PressToOrder(Qt::Key key, TestPeer::Request& order) {
        const std::size_t booked = this->peer->Orders().Entrusts("80001").size();
        const std::size_t sent = this->TradeRequestsOf({1055}).size();
        ASSERT_NO_FATAL_FAILURE(Press(key));
        ASSERT_TRUE(pumpEventsUntil([&] { return this->TradeRequestsOf({1055}).size() > sent; }))
            << this->Diagnosis();
        EXPECT_GT(this->peer->Orders().Entrusts("80001").size(), booked);
        order = this->TradeRequestsOf({1055}).back();
    }
    // The order settings opened from their menu item and confirmed by Enter as they stand.
    static void ConfirmOrderSettings(TfrmMain& window) {
        DialogAnswerer settings(QStringLiteral("frmEntrustConfig"), [](QWidget& dialog) {
            QApplication::setActiveWindow(&dialog);
            QWidget* focused = dialog.focusWidget();
            QTest::keyClick(focused != nullptr ? focused : &dialog, Qt::Key_Return);
        });
        ASSERT_TRUE(ChooseMenuItem(window, "NEntrustConfig"));
        ASSERT_EQ(settings.Answered(), 1);
    }
    static QImage Look(QWidget& widget) {
        QCoreApplication::processEvents();
        return widget.grab().toImage();
    }
    // The key pressed lands on the control named, which looks otherwise than before: the
    // user sees where the keys went.
    static ::testing::AssertionResult PressLandsShown(QWidget& form, const char* lands, Qt::Key key,
                                                      Qt::KeyboardModifiers modifiers = {}) {
        auto* control = form.findChild<QWidget*>(QLatin1String(lands));
        if (control == nullptr)
            return ::testing::AssertionFailure() << "no " << lands;
        const QImage before = Look(*control);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        if (FocusName() != lands)
            return ::testing::AssertionFailure() << "the keys went to " << FocusName();
        if (Look(*control) == before)
            return ::testing::AssertionFailure() << lands << " shows no cursor";
        return ::testing::AssertionSuccess();
    }
};

class GeneralEntrustKeysWithPeer : public EntrustKeysTest<PeerLoginTest> {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_mervit.so"),
                                inProgram(QStringLiteral("c_mervit.so"))));
    }
};

struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* lands; // the control that has the cursor after the key
};

// From the code box, where the window opens, to every list the fields' keys reach: each
// list shows that it holds the cursor while it does, and only then, whichever key brought
// it there; the order-type list above the code is reached by Up and by Shift+Tab, and left
// by Down and by Enter. Tab stops at the trading code both ways; Enter from the code passes
// it.
TEST_F(GeneralEntrustKeysWithPeer, EveryListTheKeysReachShowsTheCursorWhileItHoldsIt) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(FocusName(), "cbbEntrustCode");
    std::vector<QComboBox*> lists;
    std::vector<QImage> plain;
    for (const char* name : {"cbbOrderType", "cbbFutuAccount", "cbbEntrustBS", "cbbEntrustKP",
                             "cbbEntrustCondition"}) {
        lists.push_back(form->findChild<QComboBox*>(QLatin1String(name)));
        ASSERT_NE(lists.back(), nullptr) << name;
        ASSERT_TRUE(lists.back()->isVisible()) << name;
        plain.push_back(Look(*lists.back()));
    }

    const KeyStep steps[] = {
        {Qt::Key_Up, Qt::NoModifier, "cbbOrderType"},
        {Qt::Key_Down, Qt::NoModifier, "cbbEntrustCode"},
        {Qt::Key_Tab, Qt::ShiftModifier, "cbbOrderType"},
        {Qt::Key_Return, Qt::NoModifier, "cbbEntrustCode"},
        {Qt::Key_Tab, Qt::NoModifier, "cbbFutuAccount"},
        {Qt::Key_Tab, Qt::NoModifier, "cbbEntrustBS"},
        {Qt::Key_Tab, Qt::ShiftModifier, "cbbFutuAccount"},
        {Qt::Key_Tab, Qt::ShiftModifier, "cbbEntrustCode"},
        {Qt::Key_Return, Qt::NoModifier, "cbbEntrustBS"},
        {Qt::Key_Return, Qt::NoModifier, "cbbEntrustKP"},
        {Qt::Key_Tab, Qt::NoModifier, "edtEntrustPrice"},
        {Qt::Key_Tab, Qt::NoModifier, "edtEntrustAmount"},
        {Qt::Key_Down, Qt::NoModifier, "cbbEntrustCondition"},
        {Qt::Key_Tab, Qt::NoModifier, "btnEntrust"},
    };
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.lands);
        ASSERT_NO_FATAL_FAILURE(Press(step.key, step.modifiers));
        ASSERT_EQ(FocusName(), step.lands);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const std::string name = lists[i]->objectName().toStdString();
            if (name == step.lands)
                EXPECT_NE(Look(*lists[i]), plain[i]) << name << " shows no cursor";
            else
                EXPECT_EQ(Look(*lists[i]), plain[i]) << name << " looks as if it had the cursor";
        }
    }
}

// Up from the code box to the order-type list, a digit there chooses the type, Down back
// to the code: a stop-loss is typed and sent with keys alone, and the peer books it so.
TEST_F(GeneralEntrustKeysWithPeer, TheOrderTypeIsChosenAndAnOrderSentByKeysAlone) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(FocusName(), "cbbEntrustCode");
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Up));
    ASSERT_EQ(FocusName(), "cbbOrderType");
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("4")));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cbbOrderType"))->currentIndex(), 3);
    ASSERT_EQ(FocusName(), "cbbOrderType");
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Down));
    ASSERT_EQ(FocusName(), "cbbEntrustCode");

    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("m2501")));
    auto* tradingCode = form->findChild<QComboBox*>(QStringLiteral("cbbFutuAccount"));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(FocusName(), "cbbFutuAccount");
    ASSERT_TRUE(pumpEventsUntil([&] { return tradingCode->currentText() == u"DL80001"; }));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    // Side, open/close, price, trigger, lots: Enter walks them.
    const struct {
        const char* field;
        const char* typed;
    } fields[] = {{"cbbEntrustBS", ""},      {"cbbEntrustKP", ""},
                  {"edtEntrustPrice", "0"},  {"edtSpringPrice", "3000"},
                  {"edtEntrustAmount", "1"}, {"cbbEntrustCondition", ""}};
    for (const auto& field : fields) {
        ASSERT_EQ(FocusName(), field.field);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (edit) {
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_A, Qt::ControlModifier));
            ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(field.typed)));
        }
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    }
    ASSERT_EQ(FocusName(), "btnEntrust");
    TestPeer::Request order;
    ASSERT_NO_FATAL_FAILURE(PressToOrder(Qt::Key_Return, order));
    EXPECT_EQ(order.fields.at("contract_code"), "m2501");
    EXPECT_EQ(order.fields.at("futu_entrust_prop"), "2"); // stop-loss at the market
    EXPECT_DOUBLE_EQ(std::stod(order.fields.at("spring_price")), 3000);
    EXPECT_EQ(order.fields.at("entrust_amount"), "1");
    // The next order starts in the code box, which the user sees.
    EXPECT_EQ(FocusName(), "cbbEntrustCode");
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

// An order the user declines in its confirmation leaves the cursor on the order button,
// where Enter was pressed: not in the order-type list, where the next digit would change
// the type and wipe the entry.
TEST_F(GeneralEntrustKeysWithPeer, ADeclinedOrderLeavesTheCursorOnTheOrderButton) {
    TfrmMain window;
    if (!LogInAndStartUp(window))
        FAIL() << Diagnosis();
    {
        IniFile trade(window.Session().AccountFolder() + QStringLiteral("MyTrade.ini"));
        trade.writeBool(QStringLiteral("Param"), QStringLiteral("ConfirmEntrust"), true);
    }
    ASSERT_TRUE(ShowToTrade(window));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeLimitOrder(*form, Qt::Key_Tab, "3000", "2"));

    boxes->queueAnswer(MessageResult::No);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_TRUE(shownTexts(*boxes).join(QLatin1Char('\n')).contains(QStringLiteral("价格：3000")));
    EXPECT_EQ(FocusName(), "btnEntrust");
    EXPECT_TRUE(TradeRequestsOf({1055}).empty());

    // Asked again, and answered Yes this time.
    boxes->queueAnswer(MessageResult::Yes);
    TestPeer::Request order;
    ASSERT_NO_FATAL_FAILURE(PressToOrder(Qt::Key_Return, order));
    EXPECT_DOUBLE_EQ(std::stod(order.fields.at("futu_entrust_price")), 3000);
    EXPECT_EQ(order.fields.at("entrust_amount"), "2");
    EXPECT_EQ(FocusName(), "cbbEntrustCode");
}

class GeneralEntrustKeysInLanguages : public EntrustKeysTest<PeerLanguageTest> {
protected:
    // The keys are on a control of the window that the user sees whole.
    static ::testing::AssertionResult KeysShownIn(const QWidget& form) {
        const QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr)
            return ::testing::AssertionFailure() << "no control has the keys";
        if (!form.isAncestorOf(focused))
            return ::testing::AssertionFailure()
                   << focused->objectName().toStdString() << " ("
                   << focused->metaObject()->className() << ") outside the window has the keys";
        return WholeInSight(*focused);
    }
};

struct TypeTabStops {
    const char* digit;              // typed into the order-type list
    std::vector<const char*> stops; // Tab's stops from the list down to the order button
};

// Tab walks the window top down, the order type first, over the fields each order type
// shows (the hedge box beside the side where a combination leaves it on), to the order
// button, and Shift+Tab the same way back up to the level-quote box
// above, over the same stops, the trading code among them; the keys are on a field in sight
// at every stop.
TEST_P(GeneralEntrustKeysInLanguages, TabWalksTheFieldsOfEveryOrderTypeTopDown) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(FocusName(), "cbbEntrustCode");
    ASSERT_TRUE(PressLandsShown(*form, "cbbOrderType", Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_TRUE(KeysShownIn(*form));

    const TypeTabStops types[] = {
        {"4",
         {"cbbEntrustCode", "cbbFutuAccount", "cbbEntrustBS", "chkHedge", "cbbEntrustKP",
          "edtEntrustPrice", "edtSpringPrice", "edtEntrustAmount", "cbbEntrustCondition",
          "btnEntrust"}},
        {"2",
         {"cbbEntrustCode", "cbbFutuAccount", "cbbEntrustBS", "chkHedge", "cbbEntrustKP",
          "edtEntrustAmount", "cbbEntrustCondition", "btnEntrust"}},
        {"5",
         {"cbbEntrustCode", "cbbEntrustCode2", "cbbFutuAccount", "cbbEntrustBS", "cbbEntrustKP",
          "edtEntrustPrice", "edtEntrustAmount", "btnEntrust"}},
        {"1",
         {"cbbEntrustCode", "cbbFutuAccount", "cbbEntrustBS", "chkHedge", "cbbEntrustKP",
          "edtEntrustPrice", "edtEntrustAmount", "cbbEntrustCondition", "btnEntrust"}},
    };
    auto* orderType = form->findChild<QComboBox*>(QStringLiteral("cbbOrderType"));
    for (const TypeTabStops& type : types) {
        SCOPED_TRACE(type.digit);
        // A list takes a digit typed a moment after the last as the start of a new search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(type.digit)));
        ASSERT_EQ(orderType->currentText().left(1), QLatin1String(type.digit));
        ASSERT_EQ(FocusName(), "cbbOrderType");
        for (const char* stop : type.stops) {
            ASSERT_TRUE(PressLandsShown(*form, stop, Qt::Key_Tab));
            EXPECT_TRUE(KeysShownIn(*form));
        }
        // Shift+Tab comes back over the same stops.
        std::vector<const char*> back(type.stops.rbegin() + 1, type.stops.rend());
        back.push_back("cbbOrderType");
        back.push_back("chkShowLevelPrice");
        for (const char* stop : back) {
            ASSERT_TRUE(PressLandsShown(*form, stop, Qt::Key_Tab, Qt::ShiftModifier));
            EXPECT_TRUE(KeysShownIn(*form));
        }
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
        ASSERT_EQ(FocusName(), "cbbOrderType");
    }
}

// The hedge box is a stop of Tab beside the side, both ways; the cursor on it is seen, on
// the box and on its caption; Space ticks it. Enter's road from the side passes it by.
TEST_P(GeneralEntrustKeysInLanguages, TabStopsAtTheHedgeBoxBesideTheSideAndSpaceTicksIt) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(FocusName(), "cbbEntrustCode");
    auto* hedge = form->findChild<QCheckBox*>(QStringLiteral("chkHedge"));
    auto* caption = form->findChild<QLabel*>(QStringLiteral("lblHedge"));
    ASSERT_TRUE(hedge != nullptr && caption != nullptr);
    ASSERT_TRUE(hedge->isVisible() && hedge->isEnabled() && !hedge->isChecked());
    const QImage captionPlain = Look(*caption);

    const KeyStep steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, "cbbFutuAccount"},
        {Qt::Key_Tab, Qt::NoModifier, "cbbEntrustBS"},
        {Qt::Key_Tab, Qt::NoModifier, "chkHedge"},
        {Qt::Key_Tab, Qt::NoModifier, "cbbEntrustKP"},
        {Qt::Key_Tab, Qt::ShiftModifier, "chkHedge"},
        {Qt::Key_Tab, Qt::ShiftModifier, "cbbEntrustBS"},
        {Qt::Key_Tab, Qt::NoModifier, "chkHedge"},
    };
    for (const KeyStep& step : steps) {
        ASSERT_TRUE(PressLandsShown(*form, step.lands, step.key, step.modifiers));
        EXPECT_TRUE(KeysShownIn(*form));
        EXPECT_EQ(Look(*caption) != captionPlain, hedge->hasFocus()) << "the caption's look";
    }
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Space));
    EXPECT_TRUE(hedge->isChecked());
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Space));
    EXPECT_FALSE(hedge->isChecked());

    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_EQ(FocusName(), "cbbEntrustBS");
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    EXPECT_EQ(FocusName(), "cbbEntrustKP");
}

// A digit typed after the order type was chosen and Tab pressed goes into the code box, the
// field below the list.
TEST_P(GeneralEntrustKeysInLanguages, TabFromAChosenOrderTypeLeadsToTheCode) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Up));
    ASSERT_EQ(FocusName(), "cbbOrderType");
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("4")));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_TRUE(KeysShownIn(*form));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("7")));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cbbEntrustCode"))->currentText(),
              QStringLiteral("7"));
}

// The order button reached by Enter from the last field shows that it has the keys, as it
// does after Tab, and Space there sends the order.
TEST_P(GeneralEntrustKeysInLanguages, TheOrderButtonReachedByEnterShowsItHasTheKeys) {
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    auto* button = form->findChild<QPushButton*>(QStringLiteral("btnEntrust"));
    const QImage plain = Look(*button);
    ASSERT_NO_FATAL_FAILURE(TypeLimitOrder(*form, Qt::Key_Return, "3000", "1"));
    EXPECT_NE(Look(*button), plain) << "the order button shows no cursor";

    TestPeer::Request order;
    ASSERT_NO_FATAL_FAILURE(PressToOrder(Qt::Key_Space, order));
    EXPECT_DOUBLE_EQ(std::stod(order.fields.at("futu_entrust_price")), 3000);
}

// Where the keys go once they were elsewhere (F3 took them to the orders) and the window is
// asked for again: Ctrl+G, or the order settings confirmed by Enter. They come back to its code
// box, where it opens.
TEST_P(GeneralEntrustKeysInLanguages, TheKeysComeBackToTheCodeBoxWhenTheWindowIsAskedForAgain) {
    const struct {
        const char* name;
        std::function<void(TfrmMain&)> askAgain;
    } cases[] = {
        {"Ctrl+G", [](TfrmMain&) { Press(Qt::Key_G, Qt::ControlModifier); }},
        {"order settings",
         [](TfrmMain& window) {
             ASSERT_NO_FATAL_FAILURE(ConfirmOrderSettings(window));
             // The window manager gives the main window the keys again.
             QApplication::setActiveWindow(&window);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         }},
    };
    TfrmMain window;
    QWidget* form = Open(window);
    ASSERT_NE(form, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_F3));
        ASSERT_FALSE(form->isAncestorOf(QApplication::focusWidget())) << FocusName();
        ASSERT_NO_FATAL_FAILURE(c.askAgain(window));
        EXPECT_EQ(FocusName(), "cbbEntrustCode");
        EXPECT_TRUE(KeysShownIn(*form));
    }
}

// The built-in panel holds a contract whose exchange the account has no trading code on
// (80008 trades on neither Dalian nor the financial exchange), as the user left it before
// Ctrl+G put the general window in its place. An order cancelled by keys from the orders
// page (F3, Up, Delete, Enter on the question), and the order settings confirmed, tell
// nothing of the hidden box: its contract is not checked, and no message about its trading
// code turns up. Back in the normal panel, the box is checked again and the message is there.
TEST_P(GeneralEntrustKeysInLanguages, TheHiddenPanelsTradingCodeIsNotSpokenOfUntilItIsBack) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    window.show();
    ASSERT_TRUE(ReadLoginMessages());
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString noTradingCode =
        TransText(QStringLiteral("获取交易编码失败,请检查输入的合约代码是否正确!"), '0');
    const QLabel* line = window.Status()->pnlReturnMsg();
    const auto spoken = [&] { return line->text().contains(noTradingCode); };
    const auto checksOfTheBox = [&] {
        std::size_t count = 0;
        for (const TestPeer::Request& check : TradeRequestsOf({ServerFunction::CheckContract}))
            count += check.fields.at("contract_code") == "m2501" ? 1 : 0;
        return count;
    };
    OrderPanel& panel = *window.EntrustPanel();
    TypeContractCode(panel, QStringLiteral("m2501"));
    ASSERT_EQ(QApplication::focusWidget(), panel.cbbEntrustCode) << FocusName();
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    // Leaving the box, the user is told that the contract has no trading code here.
    ASSERT_TRUE(pumpEventsUntil([&] { return line->text() == noTradingCode; }))
        << line->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_G, Qt::ControlModifier));
    auto* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(panel.isHidden());
    ASSERT_NO_FATAL_FAILURE(TypeLimitOrder(*form, Qt::Key_Tab, "5800", "1", "SR2501", "ZZ80008"));
    const std::size_t before = peer->Orders().Entrusts("80008").size();
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_TRUE(pumpEventsUntil([&] { return peer->Orders().Entrusts("80008").size() > before; }))
        << Diagnosis();
    const QString number = QString::number(peer->Orders().Entrusts("80008").back().entrustNo);

    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_F3));
    StringGrid* grid = window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        const int column = grid->columnByName(QStringLiteral("EntrustNo"));
        for (int row = 1; row < grid->rowCount(); ++row)
            if (grid->cell(column, row).trimmed() == number)
                return true;
        return false;
    }));
    ASSERT_EQ(QApplication::focusWidget(), grid) << FocusName();
    // The answers since then have taken the message's place.
    ASSERT_TRUE(pumpEventsUntil([&] { return !spoken(); }));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Up));
    ASSERT_EQ(window.TradePages()->SelectedEntrusts(), QStringList{number});
    boxes->setDefaultAnswer(MessageResult::Yes); // "真的要撤消所选委托吗？"
    const std::size_t checks = checksOfTheBox();
    const std::size_t refreshes = TradeRequestsOf({ServerFunction::QueryEntrusts}).size();
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Delete));
    ASSERT_TRUE(peer->WaitForRequests(ServerFunction::WithdrawEntrust, 1, 10s)) << Diagnosis();
    // The cancel's answer asks for the orders again; a check of the hidden box's contract
    // would go with it and be answered within moments.
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return TradeRequestsOf({ServerFunction::QueryEntrusts}).size() > refreshes; }));
    EXPECT_FALSE(pumpEventsUntil(spoken, 2500)) << "after the cancel";
    EXPECT_EQ(checksOfTheBox(), checks) << "after the cancel";

    ASSERT_NO_FATAL_FAILURE(ConfirmOrderSettings(window));
    EXPECT_FALSE(pumpEventsUntil(spoken, 2500)) << "after the order settings";
    EXPECT_EQ(checksOfTheBox(), checks) << "after the order settings";

    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(pumpEventsUntil(spoken)) << line->text().toStdString();
    EXPECT_EQ(checksOfTheBox(), checks + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneralEntrustKeysInLanguages,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
