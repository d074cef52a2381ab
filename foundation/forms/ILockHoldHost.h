#pragma once

#include <cstdint>

#include <QString>

// What the lock dialog needs of the window that opens it (the main window or the agent
// window): its position and contract requests, its link state and its price format.
class ILockHoldHost {
public:
    virtual ~ILockHoldHost() = default;
    // 1503 for the contract, by hedge kind when asked; the answer comes to FillHoldings.
    virtual void QueryHoldings(const QString& code, bool byHedge, const QString& tradingCode) = 0;
    // 1002 for the contract; a successful answer comes to ApplyContract.
    virtual void CheckContract(const QString& code) = 0;
    virtual bool TradeLinkDown() const = 0;
    virtual QString FormatPriceByStep(const QString& code, double price, double step) const = 0;
    virtual std::uint32_t TickCount() const = 0;
};
