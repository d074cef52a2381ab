#pragma once

class QString;
class StringGrid;
class TBizUnpacker;

// The order work behind the entrust and position grids: their double-clicks, the trade
// menu's order items, the key that clears the order entry and the entrust answers the
// follow-up orders read.
class ITradeGridOrders {
public:
    virtual ~ITradeGridOrders() = default;
    // Cancels SelectedEntrusts() or SelectedQueryEntrusts() by the active page.
    virtual void WithdrawSelected() = 0;
    // A double-click on a data row of an entrust grid (order or entrust query page).
    virtual void EntrustDoubleClick(StringGrid* grid, int row) = 0;
    // A double-click on a data row of a position grid (order or position page).
    virtual void HoldDoubleClick(StringGrid* grid, int column, int row) = 0;
    // The trade menu's order commands by item name ("NWithDraw", "NModiEntrustPrice",
    // "mniNWithDrawAll", "mniNLockHold", "mniNStopHold", "mniNQuickDrop",
    // "mniNQuickDropOpen", "mniNDropOpen"); the position tool panels' buttons too.
    virtual void TradeMenuCommand(const QString& item) = 0;
    // Esc: clears the order entry (or tells the general entrust plug-in).
    virtual void ClearOrderEntry() = 0;
    // A successful entrust-query answer, reader on its first row.
    virtual void EntrustAnswerArrived(TBizUnpacker& reader) = 0;
};
