/*
 * Measures what the grid object's own work adds to plain cell writes in a shown grid. Both
 * benchmarks build the same filled grid, attach a counter to its model's change signal and replay
 * one sequence of rows and fill-or-status choices. The counter feeds the figures: its cells become
 * a rate, its wide notices are reported as a total. Events are pumped inside the timed loops, so
 * repainting counts in both.
 */
#include <memory>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ITradeGridHost.h"
#include "StringGrid.h"
#include "StringGridModel.h"
#include "TRCCommnGrid.h"
#include "TradeGridColumnMaps.h"

// A 2,000-row entrust grid, shown, receiving 20,000 pushed status and fill updates
// through the grid object, against a baseline that writes the same cells straight
// into rows it already knows. Counters: cells changed per second and the number of
// model change notices that covered more than one cell (0 = only changed cells repaint).

namespace {

constexpr int kRows = 2000;
constexpr int kUpdates = 20000;

class BenchHost : public ITradeGridHost {
public:
    QStringList ContractList() const override { return {}; }
    bool InvertedRiskRatio() const override { return false; }
    StringGrid* TradeGrid(const QString&) const override { return nullptr; }
    QLabel* TradeLabel(const QString&) const override { return nullptr; }
    // Does nothing, so a sort asked of the host neither moves rows nor adds to the time.
    void SortGrid(StringGrid*, const QString&) override {}
    void QueryBankTransfers() override {}
    void AppLog(const QString&) override {}
};

struct ChangeCounter {
    long long cells = 0;
    long long wide = 0;
};

std::unique_ptr<StringGrid> MakeEntrustGrid(ChangeCounter& counter) {
    auto grid = std::make_unique<StringGrid>();
    grid->setObjectName("AdvGridEntrust");
    AddTradeGridColumns(*grid, *TradeGridLayoutFor(1504));
    grid->resize(800, 600);
    grid->setRowCount(kRows + 1);
    const int noColumn = grid->columnByName("EntrustNo");
    const int statusColumn = grid->columnByName("Status");
    for (int row = 1; row <= kRows; ++row) {
        // The timed loop finds rows by this number, passing 100000 + row again, so both places
        // must change together.
        grid->setCell(noColumn, row, QString::number(100000 + row));
        grid->setCell(statusColumn, row, QStringLiteral("已报"));
        grid->setCell(grid->columnByName("ContractCode"), row, QStringLiteral("c2405"));
    }
    // Connected after the fill, so the 6,000 initial writes are not counted. The lambda keeps a
    // reference: the counter must outlive the grid, so callers declare it first.
    QObject::connect(grid->gridModel(), &QAbstractItemModel::dataChanged,
                     [&counter](const QModelIndex& from, const QModelIndex& to) {
                         // Both corners are inclusive: rows 3 to 4 over two columns give 2 * 2 = 4
                         // cells and one wide notice.
                         const long long cells = static_cast<long long>(to.row() - from.row() + 1) *
                                                 (to.column() - from.column() + 1);
                         counter.cells += cells;
                         counter.wide += cells > 1 ? 1 : 0;
                     });
    grid->show();
    QApplication::processEvents();
    return grid;
}

int RowOf(int update) {
    // 7919 shares no factor with 2000, so each block of 2,000 updates hits every row once, in
    // scattered order: update 0 gives row 1, update 1 row 1920, update 2 row 1839.
    return static_cast<int>((static_cast<long long>(update) * 7919) % kRows) + 1;
}

void BM_UpdateEntrustRow(benchmark::State& state) {
    BenchHost host;
    TRCCommnGrid object(host);
    ChangeCounter counter;
    auto grid = MakeEntrustGrid(counter);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kUpdates; ++i) {
            const int row = RowOf(i);
            // Alternate a fill (status 7, a new filled amount) and a plain status return.
            const bool fill = (i / kRows + round) % 2 == 0;
            // No two fills carry the same amount, so each one changes its cell: update 2000 of
            // round 1 sends 22000.
            object.UpdateEntrustRow(grid.get(), 100000 + row, fill ? "7" : "4",
                                    fill ? QString::number(round * kUpdates + i) : QString(), "");
            if (i % 1000 == 999) {
                QApplication::processEvents();
            }
        }
    }
    state.counters["cell_updates_per_s"] =
        benchmark::Counter(static_cast<double>(counter.cells), benchmark::Counter::kIsRate);
    state.counters["wide_notices"] = static_cast<double>(counter.wide);
}
BENCHMARK(BM_UpdateEntrustRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same cells written where the row is already known, no lookup and no
// status rule.
void BM_BaselineSetCell(benchmark::State& state) {
    ChangeCounter counter;
    auto grid = MakeEntrustGrid(counter);
    const int statusColumn = grid->columnByName("Status");
    const int realColumn = grid->columnByName("RealAmount");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kUpdates; ++i) {
            const int row = RowOf(i);
            // The choice flips after every 2,000 updates, but not between rounds: round 2 ends on
            // plain status writes and round 3 starts with them.
            const bool fill = (i / kRows + round) % 2 == 0;
            grid->setCell(statusColumn, row,
                          fill ? QStringLiteral("部成") : QStringLiteral("部成待撤"));
            if (fill) {
                grid->setCell(realColumn, row, QString::number(round * kUpdates + i));
            }
            // Pumps 20 times a round, the last time after update 19999, so a round's repaints fall
            // within its own time.
            if (i % 1000 == 999) {
                QApplication::processEvents();
            }
        }
    }
    state.counters["cell_updates_per_s"] =
        benchmark::Counter(static_cast<double>(counter.cells), benchmark::Counter::kIsRate);
    state.counters["wide_notices"] = static_cast<double>(counter.wide);
}
BENCHMARK(BM_BaselineSetCell)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
