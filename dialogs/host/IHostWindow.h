#pragma once

#include <QString>

// What the small windows and the mini host window use of the main window itself.
class IHostWindow {
public:
    virtual ~IHostWindow() = default;

    // "总在最前" is ticked.
    virtual bool StayOnTop() const = 0;
    // [Param] MiniToTray of MyTrade.ini: a minimised mini window hides instead.
    virtual bool MiniToTray() const = 0;
    // The main window in or out of the topmost band, whatever "总在最前" says.
    virtual void SetMainWindowTopmost(bool topmost) = 0;
    // Nothing while the account folder is still empty.
    virtual void WriteTradeIniInt(const QString& section, const QString& key, int value) = 0;
};
