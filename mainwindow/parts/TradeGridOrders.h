#pragma once

#include "ITradeGridOrders.h"

class TfrmMain;

// The trade grids' order work, carried out on the window's order panel, cancels,
// position operations and follow-up orders.
class TradeGridOrders final : public ITradeGridOrders {
public:
    explicit TradeGridOrders(TfrmMain& window) : window_(window) {}

    void WithdrawSelected() override;
    void EntrustDoubleClick(StringGrid* grid, int row) override;
    void HoldDoubleClick(StringGrid* grid, int column, int row) override;
    void TradeMenuCommand(const QString& item) override;
    void ClearOrderEntry() override;
    void EntrustAnswerArrived(TBizUnpacker& reader) override;

private:
    TfrmMain& window_;
};
