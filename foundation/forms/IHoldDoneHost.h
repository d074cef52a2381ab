#pragma once

#include <QString>

// What the position-operation confirmation dialog needs of the window that opens it (the
// main window or the agent window): its link state, whether it prepares a market reverse,
// and its price format.
class IHoldDoneHost {
public:
    virtual ~IHoldDoneHost() = default;
    virtual bool TradeLinkDown() const = 0;
    // The lots may not grow beyond the position while a market reverse is prepared.
    virtual bool MarketReversePreparing() const = 0;
    virtual QString FormatPriceByStep(const QString& code, double price, double step) const = 0;
};
