#pragma once

#include <QColor>
#include <QString>

class StringGrid;

// What the history query window uses of the main window: the three history queries,
// the grids' columns, colours and export.
class IHistoryQueryHost {
public:
    virtual ~IHistoryQueryHost() = default;

    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // Client.ini [Param] CommFiled, flags 1 to 4.
    virtual bool commFiledFlag(int number) const = 0;
    // True when 250 ms have passed since the last one, else "您的查询频率太快了，请减慢按键速度！".
    virtual bool CheckQueryRate() = 0;
    // Dates as YYYYMMDD; "99999999" asks for the first page.
    virtual void QueryHistoryEntrusts(int startDate, int endDate, const QString& position) = 0;
    virtual void QueryHistoryTrades(int startDate, int endDate, const QString& position) = 0;
    virtual void QueryHistoryTransfers(int startDate, int endDate) = 0;
    // 1 written, 0 cancelled or not written, -1 a grid the export does not know.
    virtual int ExportGrid(StringGrid* grid) = 0;
    // The designed columns of a grid that the main window's grid filler writes by the
    // layout number (1505, 1507, 418), so that filler and window share one column list.
    virtual void addGridColumns(StringGrid& grid, int layout) = 0;
    virtual QColor GetStatusColor(const QString& statusText) const = 0;
};
