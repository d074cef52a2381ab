/*
 * Sends key presses to focused widgets and counts which menu items they trigger, above all items
 * Qt passes over because they are hidden or sit in a popup that is not open. The fixture builds a
 * window, hands its two menus to one dispatcher and focuses a text field; its tests press keys
 * with QTest and count signals with QSignalSpy. The last two tests embed a page widget in a host
 * window, where the focus decides whose item a key belongs to. Each setup waits for an active
 * window first, since focus and shortcuts depend on it.
 */
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "HiddenShortcutDispatcher.h"

namespace {

// A window like the main window: a menu bar item, hidden page-key items of a popup menu
// that is never opened, and a text field.
class ShortcutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        window.setCentralWidget(edit);
        QMenu* fileMenu = window.menuBar()->addMenu(QStringLiteral("系统"));
        shown = fileMenu->addAction(QStringLiteral("刷新"));
        shown->setShortcut(QKeySequence(Qt::Key_F5));
        popup = new QMenu(&window);
        hidden = popup->addAction(QStringLiteral("委托挂单"));
        hidden->setShortcut(QKeySequence(Qt::Key_F3));
        hidden->setVisible(false);
        // Visible itself, but its menu is neither open nor in the menu bar, so Qt finds no shown
        // widget to dispatch the shortcut from.
        popupOnly = popup->addAction(QStringLiteral("总在最前"));
        popupOnly->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        hiddenInBar = fileMenu->addAction(QStringLiteral("清空委托数据"));
        hiddenInBar->setShortcut(QKeySequence(Qt::Key_Escape));
        hiddenInBar->setVisible(false);
        letter = popup->addAction(QStringLiteral("字母"));
        // A bare letter, which a focused text field also wants as input.
        letter->setShortcut(QKeySequence(Qt::Key_A));
        letter->setVisible(false);

        dispatcher = new HiddenShortcutDispatcher(&window);
        // The bar has one menu, so its first action leads back to fileMenu.
        dispatcher->watchMenu(window.menuBar()->actions().first()->menu());
        dispatcher->watchMenu(popup);

        window.show();
        window.activateWindow();
        // A fatal failure here makes googletest skip the test body, so no test runs its checks in
        // a window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    QMainWindow window;
    // Members are built in the order declared, so window has to stay above edit, which takes it as
    // its parent.
    QLineEdit* edit = new QLineEdit(&window);
    QMenu* popup = nullptr;
    QAction* shown = nullptr;
    QAction* hidden = nullptr;
    QAction* popupOnly = nullptr;
    QAction* hiddenInBar = nullptr;
    QAction* letter = nullptr;
    HiddenShortcutDispatcher* dispatcher = nullptr;
};

// Both wrong counts matter: 0 means the key was lost, 2 that Qt and the dispatcher both acted on
// it. The F5 item is in a watched menu too, so the dispatcher has to leave it to Qt.
TEST_F(ShortcutWindowTest, EachShortcutTriggersItsItemExactlyOnce) {
    struct Case {
        const char* name;
        QAction* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"visible menu-bar item (Qt's own)", shown, Qt::Key_F5, Qt::NoModifier},
        {"hidden popup item", hidden, Qt::Key_F3, Qt::NoModifier},
        {"item of a popup that is not open", popupOnly, Qt::Key_T, Qt::ControlModifier},
        {"hidden menu-bar item", hiddenInBar, Qt::Key_Escape, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy triggered(c.action, &QAction::triggered);
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST_F(ShortcutWindowTest, DisabledItemIsNotTriggered) {
    // Disabled after the menu was handed over, so the state has to be that of the moment the key
    // is pressed.
    hidden->setEnabled(false);
    QSignalSpy triggered(hidden, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(triggered.count(), 0);
}

TEST_F(ShortcutWindowTest, TextKeysStayWithTheFocusedField) {
    QSignalSpy triggered(letter, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(triggered.count(), 0);
    // No Shift is sent with the key, hence the lower-case letter.
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST_F(ShortcutWindowTest, ChangedShortcutIsFollowed) {
    // The change comes after watchMenu, so keys remembered from that call would still fire on F3
    // and miss F4.
    hidden->setShortcut(QKeySequence(Qt::Key_F4));
    QSignalSpy triggered(hidden, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(triggered.count(), 0);
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(triggered.count(), 1);
}

// Both conditions are needed: popupOnly is visible in a menu that is not shown, and hiddenInBar is
// hidden in a menu that is in the bar. Either one alone makes the answer false.
TEST_F(ShortcutWindowTest, QtDispatchesOnlyShownItemsOnShownWidgets) {
    EXPECT_TRUE(HiddenShortcutDispatcher::qtDispatches(shown));
    EXPECT_FALSE(HiddenShortcutDispatcher::qtDispatches(hidden));
    EXPECT_FALSE(HiddenShortcutDispatcher::qtDispatches(popupOnly));
    EXPECT_FALSE(HiddenShortcutDispatcher::qtDispatches(hiddenInBar));
}

} // namespace

// A plug-in's page embedded in a window of the host: its keys are dispatched while the
// focus is inside the page, and keys pressed elsewhere in the host stay the host's.
TEST(EmbeddedShortcuts, OnlyKeysInsideTheEmbeddedPageCount) {
    QWidget host;
    host.resize(300, 200);
    auto* hostField = new QLineEdit(&host);
    auto* page = new QWidget(&host);
    page->move(0, 60);
    auto* pageField = new QPushButton(QStringLiteral("下单"), page);
    // Declared after host, so it is destroyed first and leaves its parent's child list before the
    // page is deleted.
    QMenu menu(page);
    QAction* entrust = menu.addAction(QStringLiteral("委托挂单"));
    entrust->setShortcut(QKeySequence(Qt::Key_F3));
    entrust->setVisible(false);
    auto* dispatcher = new HiddenShortcutDispatcher(page);
    dispatcher->watchMenu(&menu);
    QSignalSpy triggered(entrust, &QAction::triggered);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    // The window is active in both halves of the test; only the focus moves. The count stays 0 for
    // the field outside the page and becomes 1 for the button inside it.
    hostField->setFocus();
    QTest::keyClick(hostField, Qt::Key_F3);
    EXPECT_EQ(triggered.count(), 0);
    pageField->setFocus();
    QTest::keyClick(pageField, Qt::Key_F3);
    EXPECT_EQ(triggered.count(), 1);
}

// A host window and a plug-in's page embedded in it that both know a key: inside the page the
// page's item takes it, whichever dispatcher came first (a host that rebuilds its own after
// the page came); elsewhere, and for a key only the host knows, the host's does.
TEST(EmbeddedShortcuts, ThePagesOwnKeyIsThePagesInsideIt) {
    for (const bool hostFirst : {true, false}) {
        SCOPED_TRACE(hostFirst);
        QWidget host;
        host.resize(300, 200);
        auto* hostButton = new QPushButton(QStringLiteral("刷新"), &host);
        auto* page = new QWidget(&host);
        page->move(0, 60);
        auto* pageButton = new QPushButton(QStringLiteral("下单"), page);
        QMenu hostMenu(&host);
        QAction* hostReplace = hostMenu.addAction(QStringLiteral("撤单改价"));
        hostReplace->setShortcut(QKeySequence(Qt::Key_Equal));
        hostReplace->setVisible(false);
        QAction* hostLock = hostMenu.addAction(QStringLiteral("锁屏"));
        hostLock->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        hostLock->setVisible(false);
        QMenu pageMenu(page);
        QAction* pageReplace = pageMenu.addAction(QStringLiteral("撤单改价"));
        pageReplace->setShortcut(QKeySequence(Qt::Key_Equal));
        pageReplace->setVisible(false);
        // When hostFirst is false, first belongs to the page and second to the host. The two
        // watchMenu calls below turn the choice round in the same way, so each dispatcher gets the
        // menu of its own widget.
        HiddenShortcutDispatcher* first = new HiddenShortcutDispatcher(hostFirst ? &host : page);
        HiddenShortcutDispatcher* second = new HiddenShortcutDispatcher(hostFirst ? page : &host);
        (hostFirst ? first : second)->watchMenu(&hostMenu);
        (hostFirst ? second : first)->watchMenu(&pageMenu);
        QSignalSpy hostReplaced(hostReplace, &QAction::triggered);
        QSignalSpy hostLocked(hostLock, &QAction::triggered);
        QSignalSpy pageReplaced(pageReplace, &QAction::triggered);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

        pageButton->setFocus();
        QTest::keyClick(pageButton, Qt::Key_Equal);
        EXPECT_EQ(pageReplaced.count(), 1);
        EXPECT_EQ(hostReplaced.count(), 0);
        // Only the host's menu has Ctrl+L, so the key has to get past the page's dispatcher
        // although the focus is inside the page.
        QTest::keyClick(pageButton, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(hostLocked.count(), 1);
        hostButton->setFocus();
        QTest::keyClick(hostButton, Qt::Key_Equal);
        EXPECT_EQ(hostReplaced.count(), 1);
        // The spies count over the whole round, so 1 here is still the press made inside the page.
        EXPECT_EQ(pageReplaced.count(), 1);
    }
}
