#pragma once

#include <QString>
#include <QStringList>

// The keys and defaults of typing an order into the panel.
class IPanelEntryKeys {
public:
    virtual ~IPanelEntryKeys() = default;

    virtual bool UpDownTab() const = 0;    // UPDOWNTAB
    virtual bool LeftRightTab() const = 0; // LEFTRIGHTTAB
    // Entry 0-35 of the shortcut-contract list (UseHexlune), else of the quick-mode list
    // (UseQuickMode); empty without either or outside the list.
    virtual QString ShortcutContract(int index) const = 0;
    // Field focused after an order: 1 code, 2 buy/sell, 3 open/close, 4 price, 5 lots.
    virtual int DefaultFocusField() const = 0;
    // DefaultAmount.csv: code or product, buy lots, sell lots, offset, points, step.
    virtual QStringList DefaultAmountLines() const = 0;
    // [Param] FlashEntrustPrice: 0 fixed price, 1 follow price.
    virtual void SaveFlashEntrustPrice(int tag) = 0;
};
