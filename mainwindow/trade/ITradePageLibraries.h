#pragma once

class TBizUnpacker;

// The outside libraries as the trade pages see them.
class ITradePageLibraries {
public:
    virtual ~ITradePageLibraries() = default;
    // The real-time profit-and-loss library is bound: it wants funds with every refresh.
    virtual bool ProfitLibraryBound() const = 0;
    virtual void NotifyProfitLibrary(int notice) = 0;
    // Pages 10 to 12: the batch-order or server condition-order library's refresh.
    virtual void RefreshLibraryPage(int page) = 0;
    // The condition-order libraries, for the position grids' "止损/盈" items.
    virtual bool ClientConditionBound() const = 0;
    virtual bool ServerConditionBound() const = 0;
    // A successful fund answer: the profit-and-loss library reads the fund fields from
    // the reader during the call.
    virtual void FundAnswerArrived(TBizUnpacker& reader) = 0;
};
