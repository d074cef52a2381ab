#pragma once

#include <cstdint>

#include <QDate>

#include "TradingCodeEntry.h"

// What the answers of the start-up requests hand the main window; the margin lines go
// to IMarginAnswerHost.
class IStartupAnswerHost {
public:
    virtual ~IStartupAnswerHost() = default;

    virtual void AppendTradingCode(const TradingCodeEntry& entry) = 0;
    virtual void SetExchangeClockOffset(int exchange, std::int64_t offsetMs) = 0; // exchange 1..4
    virtual int LocalMillisecondsOfDay() const = 0;
    virtual void OpenCfmmcBill(bool automatic) = 0;
    virtual void ShowSystemMessages() = 0;
    virtual void AutoQueryBill() = 0;
    virtual void SetBillCalendarDate(const QDate& date) = 0;
};
