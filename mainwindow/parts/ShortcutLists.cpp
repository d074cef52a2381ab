/*
 * Keeps working copies of two lists from the trade settings, looks up entries by index and writes
 * the lists back to the account's ini file. Load() and Clear() change the contents of the same two
 * list objects, so references handed out earlier stay valid. Edits made through those references
 * reach the file only by the save methods.
 */
#include "ShortcutLists.h"

#include "AccountSession.h"
#include "IPanelContracts.h"
#include "TradeIniFile.h"
#include "TradeSettings.h"

void ShortcutLists::Load(const TradeSettings& settings) {
    shortcutContracts_ = QStringList(settings.hexlune.begin(), settings.hexlune.end());
    quickModes_ = QStringList(settings.quickMode.begin(), settings.quickMode.end());
}

void ShortcutLists::Clear() {
    shortcutContracts_.clear();
    quickModes_.clear();
}

QString ShortcutLists::ShortcutContract(const TradeSettings& settings, int index) const {
    if (index < 0)
        return {};
    // UseHexlune wins when both settings are on, with no fall back: index 2 of a two-entry
    // shortcut list gives an empty text even if quickModes_ has a third entry.
    const QStringList* list = settings.UseHexlune     ? &shortcutContracts_
                              : settings.UseQuickMode ? &quickModes_
                                                      : nullptr;
    return list != nullptr && index < list->size() ? list->at(index) : QString();
}

void ShortcutLists::SaveShortcutContracts() {
    // Read back as [Hexlune]: section names compare without case.
    if (!session_.AccountFolder().isEmpty())
        TradeSettings::SaveShortcutList(session_.TradeIni(), QStringLiteral("hexlune"),
                                        shortcutContracts_);
}

void ShortcutLists::SaveQuickModes() {
    if (!session_.AccountFolder().isEmpty())
        TradeSettings::SaveShortcutList(session_.TradeIni(), QStringLiteral("QuickMode"),
                                        quickModes_);
}

QString ShortcutLists::NormalizeContractCode(const QString& code) const {
    return contracts_.NormalizeContractCode(code);
}
