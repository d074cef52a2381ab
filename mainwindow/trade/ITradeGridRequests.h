#pragma once

#include <QString>

// What the trade grids' keys send: the next page of a query grid, and the cancel of the
// orders selected on the order pages.
class ITradeGridRequests {
public:
    virtual ~ITradeGridRequests() = default;
    virtual bool TradeLinkUp() const = 0;
    virtual void QueryEntrusts(const QString& position) = 0;
    virtual void QueryHolds(const QString& position) = 0;
    virtual void QueryTrades(const QString& position) = 0;
    virtual void QueryFundFlow(const QString& position) = 0;
    virtual void WithdrawSelected() = 0;
};
