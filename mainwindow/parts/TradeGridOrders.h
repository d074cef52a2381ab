#pragma once

#include "ITradeGridOrders.h"

class AccountSession;
class IOutsideLibraries;
class MainOrderRoad;
class TfrmMain;
struct MainWidgets;

// The trade grids' order work, carried out on the window's order panel, cancels,
// position operations and follow-up orders.
class TradeGridOrders final : public ITradeGridOrders {
public:
    // "止损/盈" goes to the outside libraries.
    // The reverse items act with the session's right only.
    // The cancels and the follow-ups go to the order road.
    TradeGridOrders(TfrmMain& window, const MainWidgets& widgets, const AccountSession& session,
                    IOutsideLibraries& libraries, MainOrderRoad& orders)
        : window_(window), widgets_(widgets), session_(session), libraries_(libraries),
          orders_(orders) {}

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
    MainOrderRoad& orders_;
};
