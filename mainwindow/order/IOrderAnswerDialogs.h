#pragma once

class TBizUnpacker;
class TfrmMiniEntrust;

// The order windows that the order answers fill besides the main order panel: the mini
// order window and the dialogs that wait for their contract's prices.
class IOrderAnswerDialogs {
public:
    virtual ~IOrderAnswerDialogs() = default;

    // The mini order window while it exists and shows, else null.
    virtual TfrmMiniEntrust* ShowingMiniEntrust() const = 0;
    // The modify-price dialog shows and waits for its contract's limits and step.
    virtual bool ModifyPriceShowing() const = 0;
    virtual void ModifyPriceLimits(long long upLimit, long long downLimit, long long step) = 0;
    // A reverse open's confirmation form waits for its contract's prices.
    virtual bool HoldDialogWaiting() const = 0;
    virtual void HoldDialogContract(TBizUnpacker& reader) = 0;
    // The lock operation runs with its dialog.
    virtual bool LockDialogWaiting() const = 0;
    virtual void LockDialogContract(TBizUnpacker& reader) = 0;
};
