#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QMenu;
class QWidget;

// What the tray icon's handling needs of the main window.
class ITrayIconHost {
public:
    virtual ~ITrayIconHost() = default;
    virtual bool IsScreenLocked() const = 0;
    // The mini order and mini agent windows while they exist, else null.
    virtual QWidget* MiniEntrustWindow() const = 0;
    virtual QWidget* MiniAgentWindow() const = 0;
    // The window that carries the taskbar button: the main window.
    virtual QWidget* ApplicationWindow() const = 0;
    // `Client.ini` [Param] Caption.
    virtual QString ExitCaption() const = 0;
    virtual void QuitProgram() = 0;
};

// The tray icon's callback message 0x40F and the tray menu `pmTrayPopMenu`
// ("显示窗口", "退出程序").
class TrayIconHandler : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned MsgTrayIcon = 0x40F;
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

    ITrayIconHost& host_;
    QMenu* pmTrayPopMenu_ = nullptr;
};
