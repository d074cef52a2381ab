#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class StringGrid;

// What the trade-grid object needs of the main window. The main window implements
// it; tests use a small fake.
class ITradeGridHost {
public:
    virtual ~ITradeGridHost() = default;

    // The lines of BailInfo.csv, as the main window keeps them.
    virtual QStringList ContractList() const = 0;
    virtual bool InvertedRiskRatio() const = 0;
    // nullptr when the window has no such grid or label.
    virtual StringGrid* TradeGrid(const QString& name) const = 0;
    virtual QLabel* TradeLabel(const QString& name) const = 0;
    // Re-sorts `grid` by the sort state kept for the grid named `stateOf`.
    virtual void SortGrid(StringGrid* grid, const QString& stateOf) = 0;
    // The next page of bank transfer requests, from the Hint of AdvGridBankReq.
    virtual void QueryBankTransfers() = 0;
    // One line of the application log.
    virtual void AppLog(const QString& line) = 0;
};
