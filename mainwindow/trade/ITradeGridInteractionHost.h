#pragma once

#include <QString>

class StringGrid;

// What the trade grids' keys and clicks need of the trade pages.
class ITradeGridInteractionHost {
public:
    virtual ~ITradeGridInteractionHost() = default;
    virtual int ActiveTradePage() const = 0;
    virtual bool TradeLinkUp() const = 0;
    virtual void QueryEntrusts(const QString& position) = 0;
    virtual void QueryHolds(const QString& position) = 0;
    virtual void QueryTrades(const QString& position) = 0;
    virtual void QueryFundFlow(const QString& position) = 0;
    virtual void WithdrawSelected() = 0;
    // Around sorting a position grid with subtotal rows.
    virtual bool SubtotalsShown() const = 0;
    virtual void SetSubtotalsShown(bool shown) = 0;
    virtual StringGrid* TradeGrid(const QString& name) const = 0;
};
