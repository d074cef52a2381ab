#pragma once

#include <QString>

class StringGrid;

// The trade pages as the grids' keys and clicks see them: the page shown and its grids.
class ITradeGridView {
public:
    virtual ~ITradeGridView() = default;
    virtual int ActiveTradePage() const = 0;
    // Around sorting a position grid with subtotal rows.
    virtual bool SubtotalsShown() const = 0;
    virtual void SetSubtotalsShown(bool shown) = 0;
    virtual StringGrid* TradeGrid(const QString& name) const = 0;
};
