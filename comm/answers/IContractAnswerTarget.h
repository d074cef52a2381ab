#pragma once

#include <string>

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

// Where a contract answer goes: the order dialog that waits for it or the main order
// panel. Runs on the UI thread (or the requesting thread of a synchronous contract
// check).
class IContractAnswerTarget {
public:
    virtual ~IContractAnswerTarget() = default;

    virtual ContractAnswerReceiver ContractReceiver() const = 0;
    // Every answer but an exchange-only one, before it is handed on; `synchronous` for the
    // answer of a check that waited for it. True for a refusal of a check of a code the
    // receiving panel no longer shows, which leaves everything alone.
    virtual bool LateRefusal(bool success, const std::string& contractCode, bool synchronous) = 0;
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
};
