#pragma once

#include <string>

class TBizUnpacker;

// What the query answers need of the trade pages beyond the other answer roles: which page
// and dialog shows what, the grid fill, and the listeners of the entrust and fund answers.
class IQueryGridAnswerHost {
public:
    virtual ~IQueryGridAnswerHost() = default;

    struct PageState {
        int activeTradePage = -1; // 0 pending orders, 1 entrust query, 3 funds, 4 ...
        bool showHoldsTicked = false;
        bool fundHoldOption = false;
        bool lockHoldShowing = false;
        bool historyShowing = false;
    };
    virtual PageState TradePageState() const = 0;
    // TRCCommnGrid::FillFromAnswer on the named grid with the layout number.
    virtual void FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) = 0;
    // Numbering and continuing the pending follow-up orders from an entrust answer.
    virtual void EntrustAnswerArrived(TBizUnpacker& reader) = 0;
    // The profit-and-loss plug-in, the operator's fetch balance, the transfer page's
    // withdrawable money; the reader stands on the first row.
    virtual void FundAnswerArrived(TBizUnpacker& reader) = 0;
    // After the fund grid: the fund alarms.
    virtual void CheckFundAlarms(TBizUnpacker& reader) = 0;
};

// Where a query answer is shown: the grid's component name and the layout number;
// an empty name shows no grid.
struct QueryGridTarget {
    std::string gridName;
    int layout = 0;
};
QueryGridTarget QueryGridTargetOf(int function, const IQueryGridAnswerHost::PageState& state);
