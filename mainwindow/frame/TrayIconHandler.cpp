/*
 * Turns mouse events on the tray icon and the two tray menu entries into raising a window or
 * quitting. WindowMessage picks out the tray message and passes its mouse event to TrayMessage;
 * the menu entries call the mni methods through their signals. Before a window is raised,
 * BringLockToFront is asked, and while the screen is locked it takes the place of the other
 * windows. The windows are fetched from the host at every event rather than stored, and a null
 * answer means there is no such window.
 */
#include "TrayIconHandler.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "MessageBoxService.h"
#include "TrayIcon.h"
#include "uTranslation.h"

namespace {

// A plain show() leaves a minimized window minimized, so that state needs showNormal(); any other
// window keeps its size state, such as maximized. The window must not be null.
void restoreOrShow(QWidget* window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
}

QString exitQuestion() {
    return TransText(QStringLiteral("程序还在运行,您确认要退出吗?"), '0');
}

} // namespace

// The handler and its menu are both children of `window`, which deletes them; nothing here frees
// them.
TrayIconHandler::TrayIconHandler(QWidget* window, ITrayIconHost& host)
    : QObject(window), host_(host) {
    setObjectName(QStringLiteral("TrayIconHandler"));
    pmTrayPopMenu_ = new QMenu(window);
    pmTrayPopMenu_->setObjectName(QStringLiteral("pmTrayPopMenu"));
    QAction* show = pmTrayPopMenu_->addAction(QStringLiteral("显示窗口"));
    show->setObjectName(QStringLiteral("mniShowWindow"));
    connect(show, &QAction::triggered, this, &TrayIconHandler::mniShowWindowClick);
    QAction* quit = pmTrayPopMenu_->addAction(QStringLiteral("退出程序"));
    quit->setObjectName(QStringLiteral("mniQuit"));
    connect(quit, &QAction::triggered, this, &TrayIconHandler::mniQuitClick);
}

// raise() only changes the stacking order, activateWindow() asks for the input focus. Null is
// accepted, so callers can pass on a host's answer unchecked.
void TrayIconHandler::BringToFront(QWidget* window) {
    if (window == nullptr)
        return;
    window->raise();
    window->activateWindow();
}

bool TrayIconHandler::WindowMessage(unsigned message, qintptr lParam) {
    if (message != MsgTrayIcon)
        return false;
    TrayMessage(lParam);
    return true;
}

// The result tells whether the screen is locked, not whether a window was found: it is true even
// without a modal widget, so that callers still stop short of showing another window.
bool TrayIconHandler::BringLockToFront() {
    if (!host_.IsScreenLocked())
        return false;
    // While locked the lock window (or the box it shows) is all there is to see: it is
    // the window the modal lock runs in.
    if (QWidget* lock = QApplication::activeModalWidget()) {
        restoreOrShow(lock);
        BringToFront(lock);
    }
    return true;
}

void TrayIconHandler::TrayMessage(qintptr mouseEvent) {
    switch (mouseEvent) {
    case TrayIcon::LeftButtonDown:
    case TrayIcon::LeftButtonDoubleClick: {
        if (BringLockToFront())
            break;
        // The first window that exists is taken: mini entrust, mini agent, then the main window.
        // Unlike the menu entry, a click restores just this one.
        QWidget* window = host_.MiniEntrustWindow();
        if (window == nullptr)
            window = host_.MiniAgentWindow();
        if (window == nullptr)
            window = host_.ApplicationWindow();
        if (window != nullptr)
            restoreOrShow(window);
        BringToFront(window);
        break;
    }
    case TrayIcon::RightButtonDown:
        if (!BringLockToFront())
            BringToFront(host_.ApplicationWindow());
        // The activation just asked for is handled before the menu opens. Other pending events run
        // here as well, so the state may have changed on return.
        QCoreApplication::processEvents();
        // popup() returns at once and the choice arrives later through the actions' signals. With
        // the cursor at y = 700 the menu is asked to open at 660.
        pmTrayPopMenu_->popup(QCursor::pos() - QPoint(0, PopupRaise));
        break;
    default:
        break;
    }
}

void TrayIconHandler::mniShowWindowClick() {
    if (BringLockToFront())
        return;
    // A mini window stands in for the main window, which stays hidden while one exists.
    QWidget* front = nullptr;
    // Both mini windows are restored when both exist; the last one found gets the front, so the
    // entrust window wins over the agent window.
    for (QWidget* mini : {host_.MiniAgentWindow(), host_.MiniEntrustWindow()}) {
        if (mini != nullptr) {
            restoreOrShow(mini);
            front = mini;
        }
    }
    if (front == nullptr) {
        front = host_.ApplicationWindow();
        if (front != nullptr)
            restoreOrShow(front);
    }
    BringToFront(front);
}

void TrayIconHandler::mniQuitClick() {
    const MessageResult answer = MessageBoxService::current().show(
        host_.ApplicationWindow(), exitQuestion(), host_.ExitCaption(), MessageButtons::YesNo,
        MessageIcon::Question);
    // Only an explicit Yes quits; any other result of the box leaves the program running.
    if (answer == MessageResult::Yes)
        host_.QuitProgram();
}
