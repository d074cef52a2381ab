#pragma once

#include <string>

#include <QString>

// The order entry that the price-check and order answers read and fill: the mini order
// window while it shows, else the main order panel. Runs on the UI thread.
class IOrderEntryTarget {
public:
    virtual ~IOrderEntryTarget() = default;

    virtual bool MiniEntrustShowing() const = 0;
    virtual void MiniShowHint(int kind, const QString& text) = 0;
    virtual void MiniOrderSent(bool success, const QString& text) = 0;
    // Code and open/close hint of the mini window (when showing) or the panel.
    virtual QString EntryCode() const = 0;
    virtual QString EntryKpHint() const = 0;
    virtual void SetEnableAmounts(long long usable, long long maximum) = 0;
    virtual std::string FindContractEntry(const QString& code) const = 0;
};
