#pragma once

#include <cstdint>

#include "IHoldDoneHost.h"
#include "ILockHoldGrid.h"
#include "ILockHoldHost.h"

class AccountSession;
class IPanelContracts;
class MainOrderRoad;
class TBizUnpacker;
class TfrmHoldDone;
class TfrmLockHold;
class TradeLinkSupervisor;

// The position operations' dialogs while they run: the reverse's confirmation form and the
// lock dialog, the modes that make a contract answer theirs, and what the dialogs ask of
// the window.
class PositionDialogs : public ILockHoldHost, public IHoldDoneHost, public ILockHoldGrid {
public:
    PositionDialogs(const IPanelContracts& contracts, const TradeLinkSupervisor& links,
                    MainOrderRoad& orders, const AccountSession& session)
        : contracts_(contracts), links_(links), orders_(orders), session_(session) {}
    PositionDialogs(const PositionDialogs&) = delete;
    PositionDialogs& operator=(const PositionDialogs&) = delete;

    // Holds from its making to the end of the scope that keeps it, on every way out.
    class Mode {
    public:
        explicit Mode(bool& flag) : flag_(flag) { flag_ = true; }
        ~Mode() { flag_ = false; }
        Mode(const Mode&) = delete;
        Mode& operator=(const Mode&) = delete;

    private:
        bool& flag_;
    };
    // The dialog that the answers go to until the scope that keeps this ends.
    template <class Dialog> class Shown {
    public:
        Shown(Dialog*& slot, Dialog& dialog) : slot_(slot) { slot_ = &dialog; }
        ~Shown() { slot_ = nullptr; }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

    private:
        Dialog*& slot_;
    };

    // "市价反手" (true) or "反向开仓" (false) runs.
    [[nodiscard]] Mode ReverseMode(bool marketReverse) {
        return Mode(marketReverse ? marketReverse_ : reverseOpen_);
    }
    // The lock dialog runs (not the fast lock).
    [[nodiscard]] Mode LockMode() { return Mode(lockMode_); }
    [[nodiscard]] Shown<TfrmHoldDone> Showing(TfrmHoldDone& dialog) { return {holdDone_, dialog}; }
    [[nodiscard]] Shown<TfrmLockHold> Showing(TfrmLockHold& dialog) { return {lockHold_, dialog}; }

    TfrmHoldDone* HoldDone() const { return holdDone_; }
    TfrmLockHold* LockHold() const { return lockHold_; }
    bool HoldDialogWaiting() const { return holdDone_ && reverseOpen_; }
    bool LockDialogWaiting() const { return lockHold_ && lockMode_; }
    bool ReverseModeActive() const { return reverseOpen_ || marketReverse_; }
    // A contract answer for the dialog that waits for one; nothing otherwise.
    void HoldDialogContract(TBizUnpacker& reader);
    void LockDialogContract(TBizUnpacker& reader);

    // ILockHoldHost
    void QueryHoldings(const QString& code, bool byHedge, const QString& tradingCode) override;
    void CheckContract(const QString& code) override;
    bool TradeLinkDown() const override;
    QString FormatPriceByStep(const QString& code, double price, double step) const override;
    std::uint32_t TickCount() const override;

    // IHoldDoneHost
    bool MarketReversePreparing() const override { return marketReverse_; }

    // ILockHoldGrid
    bool LockHoldShowing() const override;
    StringGrid* LockHoldGrid() const override;

private:
    const IPanelContracts& contracts_;
    const TradeLinkSupervisor& links_;
    MainOrderRoad& orders_;
    const AccountSession& session_;
    TfrmHoldDone* holdDone_ = nullptr;
    TfrmLockHold* lockHold_ = nullptr;
    bool lockMode_ = false;
    bool reverseOpen_ = false;
    bool marketReverse_ = false;
};
