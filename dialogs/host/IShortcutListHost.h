#pragma once

#include <QString>
#include <QStringList>

// What the shortcut editor uses of the main window: the shortcut-contract and
// quick-mode lists, 36 entries each, edited in place and saved.
class IShortcutListHost {
public:
    virtual ~IShortcutListHost() = default;

    virtual QStringList& ShortcutContractList() = 0;
    virtual QStringList& QuickModeList() = 0;
    virtual void SaveShortcutContracts() = 0;
    virtual void SaveQuickModes() = 0;
    // The contract list's own letter case for a code longer than 4 characters.
    virtual QString NormalizeContractCode(const QString& code) const = 0;
};
