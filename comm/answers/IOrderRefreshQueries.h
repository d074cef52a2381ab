#pragma once

#include <string>

#include <QString>

// The queries an order or cancel answer starts, and the main window's state that
// decides which. Runs on the UI thread.
class IOrderRefreshQueries {
public:
    virtual ~IOrderRefreshQueries() = default;

    virtual bool ProfitLossPluginLoaded() const = 0;
    virtual int ActiveTradePage() const = 0;
    virtual bool ShowHoldsTicked() const = 0;
    virtual bool FillEntrustSet() const = 0;
    virtual void QueryEntrusts(const std::string& position) = 0;
    virtual void QueryHolds() = 0;
    virtual void QueryFund() = 0;
    virtual void QueryContractInfo(const QString& code) = 0;
};
