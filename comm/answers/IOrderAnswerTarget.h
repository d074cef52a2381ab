#pragma once

#include <string>

#include <QString>

class TBizUnpacker;

// Who receives a contract answer 1002 besides the main order panel.
enum class ContractAnswerReceiver {
    ExchangeOnly,        // a synchronous caller wants only the exchange of a code
    MiniEntrust,         // the mini order window is showing
    ModifyPriceDialog,   // the modify-price dialog is showing
    HoldOperationDialog, // the reverse-open confirmation is being filled
    LockDialog,          // the lock-position dialog is being filled
    OrderPanel,
};

// What the order answers change in the main window, its order panel and the
// order dialogs. Runs on the UI thread (or the requesting thread of a
// synchronous contract check).
class IOrderAnswerTarget {
public:
    virtual ~IOrderAnswerTarget() = default;

    virtual ContractAnswerReceiver ContractReceiver() const = 0;
    // A failed contract check clears the panel only when no order dialog waits for it.
    virtual bool OrderDialogWaits() const = 0;
    virtual void StoreRequestedExchange(const std::string& exchange) = 0;
    virtual void MiniContractChecked(bool success, TBizUnpacker& reader) = 0;
    // Limits and step as value x 10,000, rounded.
    virtual void ModifyPriceLimits(long long upLimit, long long downLimit, long long step) = 0;
    virtual void HoldDialogContract(TBizUnpacker& reader) = 0;
    virtual void LockDialogContract(TBizUnpacker& reader, int priceStepTag) = 0;
    // Limits and trading codes emptied, price "0" selected.
    virtual void ClearPanelAfterFailedCheck() = 0;
    // The main panel's part of a successful answer; priceStepTag = step x 1000.
    virtual void PanelContract(TBizUnpacker& reader, int priceStepTag) = 0;

    virtual bool MiniEntrustShowing() const = 0;
    virtual void MiniShowHint(int kind, const QString& text) = 0;
    virtual void MiniOrderSent(bool success, const QString& text) = 0;
    // Code and open/close hint of the mini window (when showing) or the panel.
    virtual QString EntryCode() const = 0;
    virtual QString EntryKpHint() const = 0;
    virtual void SetEnableAmounts(long long usable, long long maximum) = 0;
    virtual std::string FindContractEntry(const QString& code) const = 0;

    // The entrust hint line: kind 0 success (green), -1 error (red).
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    virtual void SetCodeBoxTag(int tag) = 0;
    virtual bool ProfitLossPluginLoaded() const = 0;
    virtual int ActiveTradePage() const = 0;
    virtual bool ShowHoldsTicked() const = 0;
    // Tag of the menu item "全部撤单": 1 while a cancel-all of single cancels runs.
    virtual int WithdrawAllTag() const = 0;
    virtual void SetWithdrawAllTag(int tag) = 0;
    virtual bool FillEntrustSet() const = 0;
    virtual void QueryEntrusts(const std::string& position) = 0;
    virtual void QueryHolds() = 0;
    virtual void QueryFund() = 0;
    virtual void QueryContractInfo(const QString& code) = 0;
    virtual void PlayEventSound(char slot) = 0;
};
