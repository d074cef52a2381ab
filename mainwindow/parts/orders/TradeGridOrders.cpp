/*
 * Routes what the user does on the trade grids to the code that carries it out: cancels and price
 * changes go to the order road's cancels, closes, reverses and locks to the position operations,
 * and stop orders to the outside libraries. It makes no order itself.
 */
#include "TradeGridOrders.h"

#include <QString>

#include "AccountSession.h"
#include "IOutsideLibraries.h"
#include "MainOrderRoad.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "OrderCancels.h"
#include "OrderPanel.h"
#include "PositionOperations.h"

void TradeGridOrders::WithdrawSelected() {
    orders_.Cancels().WithdrawSelected();
}

void TradeGridOrders::EntrustDoubleClick(StringGrid* grid, int row) {
    orders_.Cancels().AdvGridEntrustDblClickCell(grid, row);
}

void TradeGridOrders::HoldDoubleClick(StringGrid* grid, int column, int row) {
    positions_.AdvGridQueryHoldDblClickCell(grid, column, row);
}

void TradeGridOrders::TradeMenuCommand(const QString& item) {
    // Read at each command, so a reverse is refused here even if its menu item was shown. A
    // refused reverse matches no later branch and, like an unknown item name, does nothing.
    const bool reverse = session_.Operator().record().ReversePositionEnabled != 0;
    if (item == QLatin1String("NWithDraw"))
        orders_.Cancels().WithdrawSelected();
    else if (item == QLatin1String("NModiEntrustPrice"))
        orders_.Cancels().NModiEntrustPriceClick();
    else if (item == QLatin1String("mniNWithDrawAll"))
        orders_.Cancels().mniNWithDrawAllClick();
    else if (item == QLatin1String("mniNQuickDrop"))
        positions_.btnQuickDropClick();
    else if (item == QLatin1String("mniNQuickDropOpen") && reverse)
        positions_.ReversePosition(true);
    else if (item == QLatin1String("mniNDropOpen") && reverse)
        positions_.ReversePosition(false);
    else if (item == QLatin1String("mniNLockHold"))
        positions_.mniNLockHoldClick();
    else if (item == QLatin1String("mniNStopHold"))
        libraries_.StopHoldClick();
}

void TradeGridOrders::ClearOrderEntry() {
    widgets_.orderPanel->btnCancelClick();
}

void TradeGridOrders::EntrustAnswerArrived(TBizUnpacker& reader) {
    orders_.EntrustAnswerToFollowUps(reader);
}
