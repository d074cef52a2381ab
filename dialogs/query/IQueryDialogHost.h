#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <string>

class StringGrid;

// What the query windows and the small windows ask of the main window. Every
// operation has a harmless default, so a test fake overrides only what it uses.
class IQueryDialogHost {
public:
    virtual ~IQueryDialogHost() = default;

    // 0 the trade link, 1 the push link.
    virtual bool IsLinkUp(int /*link*/) const { return false; }
    // The main window's "总在最前".
    virtual bool StayOnTop() const { return false; }
    // Client.ini [Param] CommFiled, flags 1 to 4.
    virtual bool CommFiledFlag(int /*number*/) const { return false; }

    // History queries; dates as YYYYMMDD, the position text "99999999" for page one.
    virtual void QueryHistoryEntrusts(int /*start*/, int /*end*/, const QString& /*position*/) {}
    virtual void QueryHistoryTrades(int /*start*/, int /*end*/, const QString& /*position*/) {}
    virtual void QueryHistoryTransfers(int /*start*/, int /*end*/) {}
    // The next-page guard of the trade grids; shows its own message when it refuses.
    virtual bool CheckQueryRate() { return true; }
    virtual QColor GetStatusColor(const QString& /*statusText*/) const { return Qt::black; }
    // -1 the grid has no export, 0 cancelled or not written, 1 written.
    virtual int ExportToCsv(StringGrid* /*grid*/) { return -1; }
    // The designed columns of a grid that the main window's grid filler writes by the
    // layout number (1505, 1507, 418), so that filler and window share one column list.
    virtual void AddGridColumns(StringGrid& /*grid*/, int /*layout*/) {}

    // The margin lines of function 1510, as BailInfo.csv holds them.
    virtual QStringList MarginLines() const { return {}; }
    // An empty position asks for the first page and clears the list.
    virtual void QueryMarginSettings(const std::string& /*position*/) {}

    // Function 1533 for the exchange 1 to 4.
    virtual void QueryArbitContracts(int /*exchange*/) {}
};
