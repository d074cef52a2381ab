#pragma once

#include "RealPLProfit.h"

class QString;

// The funds and the grids behind the real-time profit-and-loss library.
class IProfitHost {
public:
    virtual ~IProfitHost() = default;

    // The funds asked for again (the real-time profit-and-loss library keeps them).
    virtual void QueryFund() = 0;
    // The position profits into the position grid that shows, the fund line into the
    // fund grid (and the fund alarms).
    virtual void ShowHoldProfits(const RealPLProfitList& profits) = 0;
    virtual void ShowFundLine(const QString& line) = 0;
};
