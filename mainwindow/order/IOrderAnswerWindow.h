#pragma once

#include <QString>

class TradeQueryPages;

// What the order answers use of the main window beyond its order panel and order
// dialogs: the contract list and query, the hint line, the sounds, the setting and the
// trade pages.
class IOrderAnswerWindow {
public:
    virtual ~IOrderAnswerWindow() = default;

    virtual QString FindContractEntry(const QString& code) const = 0;
    // The entrust hint line: kind 0 success, -1 error, 1 log only.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    virtual void QueryContractInfo(const QString& code) = 0;
    virtual void PlayEventSound(char status) = 0;
    // MyTrade.ini [Param] FillEntrust.
    virtual bool FillEntrustSet() const = 0;
    virtual TradeQueryPages* TradePages() const = 0;
};
