#pragma once

#include <array>

#include "IHistoryQueryHost.h"

class AccountSession;
class TradeLinkSupervisor;
struct MainWidgets;
struct QueryInput;

// The history query window's queries on the trade link, with the trade pages' query
// rate, colours and export, and Client.ini's [Param] CommFiled flags.
class HistoryQueries final : public IHistoryQueryHost {
public:
    HistoryQueries(const MainWidgets& widgets, const AccountSession& session,
                   TradeLinkSupervisor& links)
        : widgets_(widgets), session_(session), links_(links) {}

    void SetCommFiledFlags(const std::array<bool, 4>& flags) { commFiledFlags_ = flags; }

    // IHistoryQueryHost
    bool IsLinkUp(int link) const override;
    bool commFiledFlag(int number) const override;
    bool CheckQueryRate() override;
    void QueryHistoryEntrusts(int startDate, int endDate, const QString& position) override;
    void QueryHistoryTrades(int startDate, int endDate, const QString& position) override;
    void QueryHistoryTransfers(int startDate, int endDate) override;
    int ExportGrid(StringGrid* grid) override;
    void addGridColumns(StringGrid& grid, int layout) override;
    QColor GetStatusColor(const QString& statusText) const override;

private:
    // The request head, the date range and the position text of a history query.
    QueryInput historyQueryInput(int start, int end, const QString& position) const;

    const MainWidgets& widgets_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    std::array<bool, 4> commFiledFlags_{};
};
