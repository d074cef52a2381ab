#pragma once

#include <QString>

// What the view options need of the main window.
class IViewOptionsHost {
public:
    virtual ~IViewOptionsHost() = default;
    // [Param] of the account's MyTrade.ini; nothing before the account folder is known.
    virtual void WriteTradeIniString(const QString& section, const QString& key,
                                     const QString& value) = 0;
    virtual void WriteTradeIniBool(const QString& section, const QString& key, bool value) = 0;
    // The resize command -1 to a loaded entrust plug-in.
    virtual void ResizeEntrustPlugin() = 0;
    // The height of the screen the window is on.
    virtual int ScreenHeight() const = 0;
};
