// The agent window worked by keys alone, in each interface language: every key goes to the
// control that has the keys, as X delivers it, and after it the user must see where the keys
// are: the entry's boxes and buttons show the cursor, a field the keys left draws none, Tab
// walks the entry as it is seen, and the batch page takes F3, "=" and Tab as the main
// window's order page does.
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "AgentWindowTest.h"
#include "EventPump.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "WholeInSight.h"

namespace {

std::string FocusName() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName().toStdString() : std::string("no focus");
}

QImage LookOf(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

// A key as X sends it: to the open menu, which holds the keyboard, else to the control that
// has the keys.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), key, modifiers);
}

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

class AgentKeysWithPeer : public InLanguages<AgentWindowTest> {
protected:
    // The verified agent window, active; the user comes back to it from the day's messages,
    // which take the keys when they come, and starts afresh with Esc, which empties the entry
    // and leaves the keys in its contract box.
    void OpenForKeys(TfrmMain& window) {
        OpenVerifiedAgentWindowPastMessages(window);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Press(Qt::Key_Escape);
        ASSERT_EQ(FocusName(), "cbbEntrustCode");
    }
    // The same, then Shift+Tab from the contract box to the group list above it.
    void OpenAtTheGroupList(TfrmMain& window) {
        OpenForKeys(window);
        if (HasFatalFailure())
            return;
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(FocusName(), "cbbGroupList");
    }
};

// Enter walks the entry; the side and open/close boxes and the order button show the cursor
// whichever key brought it, and the price that the contract's answer filled
// in while the keys were in the side box draws no text cursor there.
TEST_P(AgentKeysWithPeer, EachBoxShowsTheCursorAndThePriceNoneItHasNot) {
    TfrmMain window;
    OpenForKeys(window);
    if (HasFatalFailure())
        return;
    auto* code = Child<QComboBox>("cbbEntrustCode");
    auto* side = Child<QComboBox>("cbbEntrustBS");
    auto* openClose = Child<QComboBox>("cbbEntrustKP");
    auto* price = Child<QLineEdit>("edtEntrustPrice");
    auto* order = Child<QPushButton>("btnEntrust");
    // The user has clicked into the contract box once: the window no longer shows a cursor
    // that only Tab brought.
    QTest::mouseClick(code->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(code->hasFocus());
    const QImage sidePlain = LookOf(*side);
    const QImage orderPlain = LookOf(*order);

    Type(QStringLiteral("cu2501"));
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), side) << FocusName();
    // The contract's answer fills the price and selects it for the keys to come.
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); })) << Diagnosis();
    EXPECT_NE(LookOf(*side), sidePlain) << "the side box shows no cursor";
    const QImage priceAway = LookOf(*price);
    // The contract's answer may change the open/close choice (a position held from earlier
    // makes it a close): its plain look is the one after the answer.
    const QImage openClosePlain = LookOf(*openClose);
    const QString openCloseChoice = openClose->currentText();

    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), openClose) << FocusName();
    EXPECT_NE(LookOf(*openClose), openClosePlain) << "the open/close box shows no cursor";
    // A slow machine may paint the box it left a moment later.
    EXPECT_TRUE(pumpEventsUntil([&] { return LookOf(*side) == sidePlain; }))
        << "the side box keeps its cursor";
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), price) << FocusName();
    // A later answer that changes the choice changes the look too (a loaded machine gets it
    // after the look was taken): then the look speaks of the choice, not of the cursor.
    EXPECT_TRUE(pumpEventsUntil([&] {
        return LookOf(*openClose) == openClosePlain || openClose->currentText() != openCloseChoice;
    })) << "the open/close box keeps its cursor";
    EXPECT_TRUE(ShowsSelection(*price));
    // Once the keys have been in the price and left it, it looks as it should have before.
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>("edtEntrustAmount")) << FocusName();
    EXPECT_EQ(LookOf(*price), priceAway)
        << "the price drew a text cursor while the keys were in the side box";
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), order) << FocusName();
    EXPECT_NE(LookOf(*order), orderPlain) << "the order button shows no cursor";
}

// Tab walks the entry as it is seen, top to bottom with the hedge box beside the side, and
// from its last control on only over controls in sight, never the host's behind the window,
// back round to where it began. Each stop shows the cursor: the window's own, its grids
// empty or not, and the host's around it (the quote tabs and list, the menu's buttons).
TEST_P(AgentKeysWithPeer, TabWalksTheEntryAsSeenAndEveryStopShowsTheCursor) {
    TfrmMain window;
    OpenAtTheGroupList(window);
    if (HasFatalFailure())
        return;
    const std::vector<std::string> entry = {"cbbEntrustCode", "cbbEntrustBS",    "chkHedge",
                                            "cbbEntrustKP",   "edtEntrustPrice", "edtEntrustAmount",
                                            "btnEntrust",     "chkShowDetail"};
    std::vector<std::string> walked;
    std::vector<std::string> unseen;
    QWidget* start = QApplication::focusWidget();
    for (int stop = 0; stop < 60; ++stop) {
        QWidget* before = QApplication::focusWidget();
        const QImage beforeFocused = before ? LookOf(*before) : QImage();
        Press(Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << "no control has the keys after " << stop + 1 << " Tabs";
        // The control just left looks otherwise now: it showed that it had the keys.
        if (before != nullptr && before != at && LookOf(*before) == beforeFocused)
            unseen.push_back(before->objectName().toStdString() + " (" +
                             before->metaObject()->className() + ")");
        if (at == start)
            break;
        walked.push_back(at->objectName().toStdString());
        EXPECT_TRUE(at->isVisible() && !at->visibleRegion().isEmpty())
            << walked.back() << " has the keys out of sight";
    }
    std::string path;
    for (const std::string& name : walked)
        path += name + " ";
    ASSERT_GE(walked.size(), entry.size()) << path;
    EXPECT_EQ(std::vector<std::string>(walked.begin(), walked.begin() + entry.size()), entry)
        << path;
    EXPECT_EQ(QApplication::focusWidget(), start) << "Tab never came back: " << path;
    EXPECT_EQ(unseen, std::vector<std::string>{}) << path;
}

// F3 hands the keys to the batch grid on its first batch: "=" opens that batch's cancel and
// replace as the grid's menu item does, and Tab goes on to the batch's orders, whose "=" is
// the order's own.
TEST_P(AgentKeysWithPeer, F3EqualsAndTabWorkTheBatchPage) {
    TfrmMain window;
    OpenAtTheGroupList(window);
    if (HasFatalFailure())
        return;
    // The copper group's order, typed and sent by keys.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusName(), "cbbEntrustCode");
    Type(QStringLiteral("cu2501"));
    Press(Qt::Key_Return);
    auto* price = Child<QLineEdit>("edtEntrustPrice");
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); })) << Diagnosis();
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusName(), "edtEntrustPrice");
    Type(QStringLiteral("75000"));
    Press(Qt::Key_Return);
    Type(QStringLiteral("6"));
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusName(), "btnEntrust");
    Press(Qt::Key_Space);
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    auto* details = Child<StringGrid>("AdvGridEntrustDetail");
    ASSERT_TRUE(pumpEventsUntil([&] { return Cell(*batches, "BatchNo", 1) == u"501"; }))
        << Diagnosis();
    ASSERT_TRUE(pumpEventsUntil([&] { return !Cell(*details, "EntrustNo", 1).isEmpty(); }))
        << Diagnosis();

    Press(Qt::Key_F3);
    ASSERT_EQ(QApplication::focusWidget(), batches) << FocusName();
    EXPECT_EQ(batches->currentRow(), 1);
    DialogAnswerer batchReplace(QStringLiteral("frmModiPrice"), [](QWidget& dialog) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    });
    Press(Qt::Key_Equal);
    ASSERT_TRUE(pumpEventsUntil([&] { return batchReplace.Answered() == 1; }))
        << "\"=\" on the batch opened no cancel and replace";
    ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), batches) << FocusName();

    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), details) << FocusName();
    DialogAnswerer orderReplace(QStringLiteral("frmNormalModiPrice"), [](QWidget& dialog) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    });
    Press(Qt::Key_Equal);
    ASSERT_TRUE(pumpEventsUntil([&] { return orderReplace.Answered() == 1; }))
        << "\"=\" on the batch's order opened no cancel and replace: "
        << Cell(*details, "Status", details->currentRow()).toStdString() << Diagnosis();
    EXPECT_EQ(batchReplace.Answered(), 1);
}

// Ctrl+M moves the entry into the small window and Esc there moves it back: the keys come back
// with it to its first field, wherever they were before (F3 had them in the batches).
TEST_P(AgentKeysWithPeer, EscFromTheMiniWindowBringsTheKeysBackToTheEntry) {
    TfrmMain window;
    OpenForKeys(window);
    if (HasFatalFailure())
        return;
    Press(Qt::Key_F3);
    ASSERT_EQ(FocusName(), "AdvGridEntrust");
    Press(Qt::Key_M, Qt::ControlModifier);
    mini = window.Minis().MiniAgentWindow();
    ASSERT_FALSE(mini.isNull()) << "Ctrl+M opened no mini window";
    ASSERT_TRUE(QTest::qWaitForWindowActive(mini));
    ASSERT_TRUE(pumpEventsUntil([&] { return mini->isAncestorOf(QApplication::focusWidget()); }))
        << FocusName();

    Press(Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible() && mini.isNull(); }));
    // The window manager hands the keys back to the main window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(FocusName(), "cbbEntrustCode");
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

// Ctrl+M from the agent window opens the mini window with its order panel, and the lock's key
// locks the screen from there as from the main window; the unlock brings the mini window back
// with the keys where they were.
TEST_P(AgentKeysWithPeer, TheLockKeyLocksTheScreenFromTheMiniWindow) {
    TfrmMain window;
    OpenForKeys(window);
    if (HasFatalFailure())
        return;
    Press(Qt::Key_M, Qt::ControlModifier);
    mini = window.Minis().MiniAgentWindow();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::activeWindow() == mini.data(); }));
    auto* code = Child<QComboBox>("cbbEntrustCode");
    ASSERT_EQ(QApplication::focusWidget(), code) << FocusName();
    bool miniShownWhileLocked = true;
    DialogAnswerer unlock(QStringLiteral("frmLock"), [&](QWidget& lock) {
        miniShownWhileLocked = mini->isVisible();
        TypeUnlock(lock, QStringLiteral("888888"));
    });
    Press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(pumpEventsUntil([&] { return unlock.Answered() == 1 && !window.IsScreenLocked(); }))
        << "the lock key did not lock the screen: answered " << unlock.Answered();
    EXPECT_FALSE(miniShownWhileLocked);
    ASSERT_TRUE(pumpEventsUntil([&] { return mini->isVisible() && mini->isActiveWindow(); }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), code) << FocusName();
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// F4 and F3 turn the agent's pages from every stop of the window's Tab walk, the host's
// controls around the pages too (its menu titles, the transparency box, the quotes); each
// hands the keys to its page's grid on a row (F4 the order query's, F3 the batches'), and
// the batch grid's Esc brings them back to the entry.
TEST_P(AgentKeysWithPeer, F3AndF4TurnThePagesFromTheHostsControlsAroundThem) {
    TfrmMain window;
    OpenAtTheGroupList(window);
    if (HasFatalFailure())
        return;
    auto* pages = Child<QTabWidget>("pgczx");
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    auto* queryOrders = Child<StringGrid>("AdvGridQryEntrust");
    QWidget* query = Child<QWidget>("tsQuery");
    QWidget* orders = Child<QWidget>("tsEntrust");
    // The host's stops, counted in Tabs from the group list.
    std::vector<int> hostStops;
    QWidget* start = QApplication::focusWidget();
    for (int tabs = 1; tabs < 100; ++tabs) {
        Press(Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        if (at == start)
            break;
        if (!form->isAncestorOf(at))
            hostStops.push_back(tabs);
    }
    ASSERT_FALSE(hostStops.empty());
    for (const int tabs : hostStops) {
        Press(Qt::Key_Escape);
        ASSERT_EQ(FocusName(), "cbbEntrustCode");
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        for (int tab = 0; tab < tabs; ++tab)
            Press(Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        ASSERT_FALSE(form->isAncestorOf(at));
        const std::string where = at->metaObject()->className() + std::string(" ") + FocusName();
        Press(Qt::Key_F4);
        EXPECT_EQ(pages->currentWidget(), query) << "F4 from " << where;
        ASSERT_EQ(QApplication::focusWidget(), queryOrders)
            << "F4 from " << where << " left the keys in " << FocusName();
        EXPECT_GE(queryOrders->currentRow(), 1) << "F4 from " << where;
        Press(Qt::Key_F3);
        EXPECT_EQ(pages->currentWidget(), orders) << "F3 from " << where;
        ASSERT_EQ(QApplication::focusWidget(), batches) << "F3 from " << where;
    }
}

// The agent window takes the keys as it shows, opened from the menu by keys, before its first
// answer asks for a client's password: what the agent types goes into the window, never into
// the main window's contract box under it.
TEST_P(AgentKeysWithPeer, TheWindowTakesTheKeysAsItShows) {
    TfrmMain window;
    ShowAgentLoggedIn(window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ReadLoginMessages());
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* mainCode = window.findChild<QComboBox*>(QStringLiteral("cbbEntrustCode"));
    ASSERT_EQ(QApplication::focusWidget(), mainCode) << FocusName();
    const QString mainText = mainCode->currentText();
    // The window's first answer keeps it waiting, as a slow line does for a moment.
    TestPeer::Reaction unanswered;
    unanswered.silent = true;
    peer->SetReaction(ServerFunction::QueryProxyGroup, unanswered);

    Press(Qt::Key_F10);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    form = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(form, nullptr);
    // The window manager hands the keyboard back to the main window as the menu closes;
    // offscreen there is none, so the test does.
    ASSERT_TRUE(pumpEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(form->isAncestorOf(focused)) << "the keys stayed at " << FocusName();
    EXPECT_TRUE(WholeInSight(*focused)) << FocusName();
    Type(QStringLiteral("m2501"));
    EXPECT_EQ(mainCode->currentText(), mainText) << "the keys went under the window";
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget())) << FocusName();
}

INSTANTIATE_TEST_SUITE_P(Languages, AgentKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
