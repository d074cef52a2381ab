#pragma once

#include <QStringList>

#include "IShortcutListHost.h"

class AccountSession;
class IPanelContracts;
class TradeSettings;

// The account's shortcut-contract and quick-mode lists: read with the trade settings,
// edited in place by the shortcut editor and saved to MyTrade.ini. The plug-ins and the
// outside libraries are handed the lists by address and read them while they are bound.
class ShortcutLists final : public IShortcutListHost {
public:
    // Saved in the session's MyTrade.ini; codes in the contract list's letter case.
    ShortcutLists(const AccountSession& session, const IPanelContracts& contracts)
        : session_(session), contracts_(contracts) {}

    void Load(const TradeSettings& settings);
    void Clear();
    // Entry 0-35 of the list the settings use (UseHexlune, else UseQuickMode); empty
    // without either or outside the list.
    QString ShortcutContract(const TradeSettings& settings, int index) const;

    // IShortcutListHost
    QStringList& ShortcutContractList() override { return shortcutContracts_; }
    QStringList& QuickModeList() override { return quickModes_; }
    void SaveShortcutContracts() override;
    void SaveQuickModes() override;
    QString NormalizeContractCode(const QString& code) const override;

private:
    const AccountSession& session_;
    const IPanelContracts& contracts_;
    QStringList shortcutContracts_;
    QStringList quickModes_;
};
