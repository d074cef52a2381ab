#pragma once

#include <QString>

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
