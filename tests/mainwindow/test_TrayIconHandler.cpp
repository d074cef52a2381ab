/*
 * Drives the tray icon handler through clicks and menu choices and checks which window comes up,
 * or whether the program is told to quit. The fixture is itself the handler's host, so a test
 * steers the handler by setting the fixture's pointers and lock flag before the click. Clicks go
 * in either directly through TrayMessage or as a message posted to the main window, which arrives
 * once the posted events are sent. The tests share one order of preference: the lock window while
 * locked, then a mini window, then the main window.
 */
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "MenuClicks.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TrayIcon.h"
#include "TrayIconHandler.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

// Plays the host with plain members: a null mini pointer means that no such window is open, and
// quits counts the calls that would otherwise end the program.
class TrayIconHandlerTest : public ::testing::Test, public ITrayIconHost {
protected:
    bool IsScreenLocked() const override { return locked; }
    QWidget* MiniEntrustWindow() const override { return miniEntrust; }
    QWidget* MiniAgentWindow() const override { return miniAgent; }
    // Inside a const method mainWindow is const, but the interface wants a pointer to a mutable
    // widget. The cast is valid because the fixture object itself is not const.
    QWidget* ApplicationWindow() const override { return const_cast<QWidget*>(&mainWindow); }
    QString ExitCaption() const override { return QStringLiteral("期货交易"); }
    void QuitProgram() override { ++quits; }

    // The tray menu as the icon's right click pops it, and a click on its item.
    void ChooseFromTray(const char* name) {
        // The menu has to be popped up and exposed before its item can be clicked. A failed ASSERT
        // returns from this helper only, so the calling test carries on with its own checks.
        tray.TrayMessage(TrayIcon::RightButtonDown);
        QMenu* menu = tray.pmTrayPopMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = menu->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(MenuClicks::ClickItem(*menu, item)) << name;
    }

    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    QWidget mainWindow;
    QWidget miniWindow;
    QWidget* miniEntrust = nullptr;
    QWidget* miniAgent = nullptr;
    bool locked = false;
    int quits = 0;
    // Declared last because members are built in order: the handler receives the main window and
    // the host when everything above already exists, and it is destroyed before them.
    TrayIconHandler tray{&mainWindow, *this};
};

TEST_F(TrayIconHandlerTest, LeftClickBringsBackTheMiniWindowFirst) {
    miniEntrust = &miniWindow;
    miniWindow.showMinimized();
    tray.TrayMessage(TrayIcon::LeftButtonDown);
    EXPECT_TRUE(miniWindow.isVisible());
    // The check that matters: Qt counts a minimised window as visible, so isVisible alone would
    // pass even if the click had done nothing.
    EXPECT_FALSE(miniWindow.isMinimized());
    EXPECT_FALSE(mainWindow.isVisible());

    miniEntrust = nullptr;
    tray.TrayMessage(TrayIcon::LeftButtonDoubleClick);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(TrayIconHandlerTest, IconClicksArriveAsTheCallbackMessage) {
    // Routes messages for the main window into the handler, whose result tells whether the message
    // was taken.
    WindowMessages::setReceiver(&mainWindow, [this](WindowMessageEvent& message) {
        return tray.WindowMessage(message.message(), message.lParam());
    });
    TrayIcon icon;
    icon.add(WindowMessages::handleOf(&mainWindow), 1, MsgTrayIcon, QIcon(),
             QStringLiteral("期货交易"));
    icon.notifyOwner(TrayIcon::LeftButtonDown);
    // notifyOwner returns before the handler has run. Sending the posted events below delivers the
    // click, so the window must still be hidden here.
    EXPECT_FALSE(mainWindow.isVisible()) << "posted, not sent";
    QCoreApplication::sendPostedEvents(&mainWindow);
    EXPECT_TRUE(mainWindow.isVisible());
    // The callback number decides, not the click code: with the same LeftButtonDown but a
    // different message the handler must report it as not taken.
    EXPECT_FALSE(tray.WindowMessage(0x40E, TrayIcon::LeftButtonDown));
}

// While the screen is locked a click on the icon, as the tray delivers it, and the tray
// menu's 显示窗口 bring the lock window to the front, in place of any window of the
// account; here another program's window stood in front of the lock.
TEST_F(TrayIconHandlerTest, WhileLockedTheTrayBringsTheLockWindowToTheFront) {
    WindowMessages::setReceiver(&mainWindow, [this](WindowMessageEvent& message) {
        return tray.WindowMessage(message.message(), message.lParam());
    });
    TrayIcon icon;
    icon.add(WindowMessages::handleOf(&mainWindow), 1, MsgTrayIcon, QIcon(),
             QStringLiteral("期货交易"));
    // A mini window is offered on purpose. Unlocked, the click would bring it up, so its staying
    // hidden shows that the lock takes precedence.
    miniEntrust = &miniWindow;
    locked = true;
    QDialog lock(&mainWindow);
    lock.setWindowModality(Qt::WindowModal);
    lock.show();
    QWidget otherProgram;
    otherProgram.show();
    QAction* showWindow = tray.pmTrayPopMenu()->findChild<QAction*>("mniShowWindow");
    for (const char* path : {"click", "double click", "显示窗口"}) {
        // Each pass first takes activation away from the lock window; otherwise the second and
        // third paths would find it still active from the pass before.
        otherProgram.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherProgram)) << path;
        // Converted to std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (path == std::string("显示窗口")) {
            icon.notifyOwner(TrayIcon::RightButtonDown);
            QCoreApplication::sendPostedEvents(&mainWindow);
            QMenu* menu = tray.pmTrayPopMenu();
            ASSERT_TRUE(menu->isVisible());
            // Clicks the spot where the item is drawn, which needs a visible menu. The action was
            // found before the loop, so the test relies on the handler returning the same menu
            // each time.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(showWindow).center());
        } else {
            icon.notifyOwner(path == std::string("click") ? TrayIcon::LeftButtonDown
                                                          : TrayIcon::LeftButtonDoubleClick);
            QCoreApplication::sendPostedEvents(&mainWindow);
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(&lock)) << path;
        EXPECT_FALSE(mainWindow.isVisible()) << path;
        EXPECT_FALSE(miniWindow.isVisible()) << path;
    }
}

TEST_F(TrayIconHandlerTest, ShowWindowShowsTheMiniWindowInPlaceOfTheMainWindow) {
    // Walks over the addresses of the two host pointers, so that each pass clears both and then
    // sets just one, testing each mini window by itself.
    for (QWidget** mini : {&miniEntrust, &miniAgent}) {
        miniEntrust = miniAgent = nullptr;
        *mini = &miniWindow;
        miniWindow.showMinimized();
        ChooseFromTray("mniShowWindow");
        EXPECT_TRUE(miniWindow.isVisible());
        EXPECT_FALSE(miniWindow.isMinimized());
        EXPECT_FALSE(mainWindow.isVisible());
        // Hidden again so that the next pass starts from a window that is not showing.
        miniWindow.hide();
    }
    miniEntrust = miniAgent = nullptr;
    ChooseFromTray("mniShowWindow");
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(TrayIconHandlerTest, QuitAsksWithTheCaptionFromClientIni) {
    // Answers are used up in order: the first quit is refused and leaves quits at 0, the second is
    // confirmed and raises it to 1.
    boxes->queueAnswer(MessageResult::No);
    boxes->queueAnswer(MessageResult::Yes);
    ChooseFromTray("mniQuit");
    EXPECT_EQ(quits, 0);
    ChooseFromTray("mniQuit");
    EXPECT_EQ(quits, 1);
    // One box for each choice. This is an ASSERT because the lines below index into the list.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("程序还在运行,您确认要退出吗?"));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("期货交易"));
    EXPECT_EQ(boxes->shown()[0].buttons, MessageButtons::YesNo);
}

TEST_F(TrayIconHandlerTest, RightClickPopsTheTrayMenu) {
    tray.TrayMessage(TrayIcon::RightButtonDown);
    EXPECT_TRUE(tray.pmTrayPopMenu()->isVisible());
    // Closes the popup before the fixture goes away, since an open popup keeps hold of mouse
    // input.
    tray.pmTrayPopMenu()->hide();
}

} // namespace
