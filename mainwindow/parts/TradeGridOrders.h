#pragma once

#include "ITradeGridOrders.h"

class AccountSession;
class IOutsideLibraries;
class TfrmMain;
struct MainWidgets;

// The trade grids' order work, carried out on the window's order panel, cancels,
// position operations and follow-up orders.
class TradeGridOrders final : public ITradeGridOrders {
public:
    // "止损/盈" goes to the outside libraries.
    // The reverse items act with the session's right only.
    TradeGridOrders(TfrmMain& window, const MainWidgets& widgets, const AccountSession& session,
                    IOutsideLibraries& libraries)
        : window_(window), widgets_(widgets), session_(session), libraries_(libraries) {}

    void WithdrawSelected() override;
    void EntrustDoubleClick(StringGrid* grid, int row) override;
    void HoldDoubleClick(StringGrid* grid, int column, int row) override;
    void TradeMenuCommand(const QString& item) override;
    void ClearOrderEntry() override;
    void EntrustAnswerArrived(TBizUnpacker& reader) override;

private:
    TfrmMain& window_;
    const MainWidgets& widgets_;
    const AccountSession& session_;
    IOutsideLibraries& libraries_;
};
