#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "GridColumn.h"
#include "HostServicesBase.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The main window as the query windows see it: every request recorded.
class FakeQueryDialogHost : public HostServicesBase {
public:
    struct HistoryQuery {
        // Tells the three kinds of request apart in one vector, so their relative order can be
        // checked too: 1505 entrusts, 1507 trades, 418 transfers. Transfers carry no position and
        // record an empty one.
        int function;
        int start;
        int end;
        QString position;
        bool operator==(const HistoryQuery&) const = default;
    };

    // Link 0 alone follows tradeLinkUp; every other number reads as down.
    bool IsLinkUp(int link) const override { return link == 0 ? tradeLinkUp : false; }
    bool StayOnTop() const override { return stayOnTop; }
    bool commFiledFlag(int number) const override { return number == 1 && feeFlag; }
    void QueryHistoryEntrusts(int start, int end, const QString& position) override {
        queries.push_back({1505, start, end, position});
    }
    void QueryHistoryTrades(int start, int end, const QString& position) override {
        queries.push_back({1507, start, end, position});
    }
    void QueryHistoryTransfers(int start, int end) override {
        queries.push_back({418, start, end, QString()});
    }
    bool CheckQueryRate() override { return queryRateAllows; }
    QColor GetStatusColor(const QString& status) const override {
        return status == QStringLiteral("已成") ? QColor(0, 0, 255) : QColor(Qt::black);
    }
    int ExportGrid(StringGrid* grid) override {
        // Keeps the bare pointer without owning it. Compare it with a grid that still lives; do
        // not follow it once the window is gone.
        exported.push_back(grid);
        return exportResult;
    }
    // The history grids' tags as the grid filler knows them: 21 entrust columns, 11 deal
    // columns with the fee at tag 9, 9 transfer columns.
    void addGridColumns(StringGrid& grid, int layout) override {
        // Any layout other than 1505 and 1507 falls through to the 9 transfer columns.
        const int count = layout == 1505 ? 21 : layout == 1507 ? 11 : 9;
        for (int tag = 0; tag < count; ++tag) {
            GridColumn column;
            column.tag = tag;
            column.name = layout == 1507 && tag == 9 ? QStringLiteral("FareFee")
                                                     : QStringLiteral("Column%1").arg(tag);
            grid.addColumn(column, column.name);
        }
        // The row count includes the header, so 2 means the header and one data row.
        grid.setRowCount(2);
    }
    std::vector<std::string> MarginList() const override {
        std::vector<std::string> lines;
        for (const QString& line : marginLines)
            lines.push_back(line.toStdString());
        return lines;
    }
    void QueryMarginSettings(const std::string& position) override {
        marginRequests.push_back(position);
    }
    void QueryArbitContracts(int exchange) override { arbitQueries.push_back(exchange); }

    bool tradeLinkUp = true;
    bool stayOnTop = false;
    bool feeFlag = false;
    bool queryRateAllows = true;
    int exportResult = 1;
    QStringList marginLines;
    std::vector<HistoryQuery> queries;
    std::vector<StringGrid*> exported;
    std::vector<std::string> marginRequests;
    std::vector<int> arbitQueries;
};

// What every query-window test stands on: a hand-driven clock, scripted message boxes
// and the recording main window.
class QueryDialogTest : public ::testing::Test {
protected:
    // The texts of the message boxes shown so far.
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const auto& shown : boxes->shown())
            texts.push_back(shown.text);
        return texts;
    }

    // Declared before the host, so both replacements are in place when it is built and outlast it.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeQueryDialogHost host;
};
