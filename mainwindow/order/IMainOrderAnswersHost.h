#pragma once

#include <QString>

class TBizUnpacker;
class TfrmMiniEntrust;
class TradeQueryPages;

// What the order answers use of the main window, beyond its order panel.
class IMainOrderAnswersHost {
public:
    virtual ~IMainOrderAnswersHost() = default;
    virtual QString FindContractEntry(const QString& code) const = 0;
    // The entrust hint line: kind 0 success, -1 error, 1 log only.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    virtual void QueryContractInfo(const QString& code) = 0;
    virtual void PlayEventSound(char status) = 0;
    // MyTrade.ini [Param] FillEntrust.
    virtual bool FillEntrustSet() const = 0;
    virtual TradeQueryPages* TradePages() const = 0;
    // The mini order window while it exists and shows, else null.
    virtual TfrmMiniEntrust* ShowingMiniEntrust() const { return nullptr; }
    // The modify-price dialog shows and waits for its contract's limits and step.
    virtual bool ModifyPriceShowing() const { return false; }
    virtual void ModifyPriceLimits(long long, long long, long long) {}
    // A reverse open's confirmation form waits for its contract's prices.
    virtual bool HoldDialogWaiting() const { return false; }
    virtual void HoldDialogContract(TBizUnpacker&) {}
    // The lock operation runs with its dialog.
    virtual bool LockDialogWaiting() const { return false; }
    virtual void LockDialogContract(TBizUnpacker&) {}
};
