#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include "ITrayIconHost.h"
#include "WindowMessageIds.h"

class QMenu;
class QWidget;

// The tray icon's callback message 0x40F and the tray menu `pmTrayPopMenu`
// ("显示窗口", "退出程序").
class TrayIconHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int PopupRaise = 40; // the menu opens this much above the cursor

    TrayIconHandler(QWidget* window, ITrayIconHost& host);

    QMenu* pmTrayPopMenu() const { return pmTrayPopMenu_; }

    // The main window hands its window messages here; true when it was 0x40F.
    bool WindowMessage(unsigned message, qintptr lParam);
    // The second parameter of 0x40F: the mouse event's number (TrayIcon).
    void TrayMessage(qintptr mouseEvent);
    void mniShowWindowClick();
    void mniQuitClick();

private:
    void BringToFront(QWidget* window);
    // True while the screen is locked, having brought the lock window to the front.
    bool BringLockToFront();

    ITrayIconHost& host_;
    QMenu* pmTrayPopMenu_ = nullptr;
};
