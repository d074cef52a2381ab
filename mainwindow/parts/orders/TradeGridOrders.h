#pragma once

#include "ITradeGridOrders.h"

class AccountSession;
class IOutsideLibraries;
class MainOrderRoad;
class PositionOperations;
struct MainWidgets;

// The trade grids' order work: the clicks and pop-up items of the order and position
// grids handed to the parts that carry them out.
class TradeGridOrders final : public ITradeGridOrders {
public:
    // The cancels and the follow-ups go to the order road, the position operations to
    // their part and "止损/盈" to the outside libraries; the reverse items act with the
    // session's right only.
    TradeGridOrders(const MainWidgets& widgets, const AccountSession& session,
                    IOutsideLibraries& libraries, MainOrderRoad& orders,
                    PositionOperations& positions)
        : widgets_(widgets), session_(session), libraries_(libraries), orders_(orders),
          positions_(positions) {}

    void WithdrawSelected() override;
    void EntrustDoubleClick(StringGrid* grid, int row) override;
    void HoldDoubleClick(StringGrid* grid, int column, int row) override;
    void TradeMenuCommand(const QString& item) override;
    void ClearOrderEntry() override;
    void EntrustAnswerArrived(TBizUnpacker& reader) override;

private:
    const MainWidgets& widgets_;
    const AccountSession& session_;
    IOutsideLibraries& libraries_;
    MainOrderRoad& orders_;
    PositionOperations& positions_;
};
