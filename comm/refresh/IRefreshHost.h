#pragma once

#include <string>

// The main-window state and queries the refresh threads use, on the UI thread.
class IRefreshHost {
public:
    virtual ~IRefreshHost() = default;

    virtual int ActiveTradePage() const = 0;
    virtual bool ShowHoldsTicked() const = 0;
    virtual bool FundHoldOption() const = 0;
    virtual bool ProfitPluginLoaded() const = 0;
    virtual bool TradeLinkUp() const = 0;

    virtual void QueryHolds() = 0;
    virtual void QueryFund() = 0;
    virtual void QueryEntrusts(const std::string& start) = 0;
    virtual void QueryTrades(const std::string& start) = 0;
};
