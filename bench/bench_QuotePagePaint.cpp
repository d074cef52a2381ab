// One repaint of a whole quote page: 200 rows of the own list on screen, their quote
// columns with the page's colours, as a drain that changed every row leaves them. This
// is the longest single step of the UI thread under a quote storm. Beside it the bare
// drawing of the same texts in the same colours on an image of the page's size.
#include <cstdio>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "GridCellStyle.h"
#include "StringGrid.h"
#include "THqData.h"
#include "TRCPriceGrid.h"

namespace {

constexpr int Contracts = 200;
constexpr int RowHeight = 18;
constexpr int PageWidth = 1600;
constexpr int Variants = 16;

// Prices and the book move within a few values, as in a quiet market; the day's volume
// and the open interest grow with every write, so those texts are new each time.
THqData QuoteOf(int contract, int step) {
    const int variant = step % Variants;
    THqData quote{};
    std::snprintf(quote.ContractCode, sizeof quote.ContractCode, "st%03d", contract);
    std::memcpy(quote.ExchType, "F2", 2);
    const double move = (variant % 2 == 0 ? 1 : -1) * (variant * 3 + contract % 7);
    quote.PreSquarePrice = 5000;
    quote.CurrentPrice = 5000 + move;
    quote.BuyPrice1 = quote.CurrentPrice - 1;
    quote.SellPrice1 = quote.CurrentPrice + 1;
    quote.BuyAmount1 = 3 + variant + contract;
    quote.SellAmount1 = 4 + variant * 2 + contract;
    quote.RealAmount = 100000 + step * 37 + contract;
    quote.UnRealAmount = 50000 + step * 11 + contract;
    quote.PreUnRealAmount = 50000;
    quote.Direction = move;
    quote.HighPrice = 5000 + 60;
    quote.LowPrice = 5000 - 60;
    quote.AvgPrice = 5000 + move / 2;
    quote.OpenPrice = 4990;
    return quote;
}

// The own-list page as QuotePages builds it: black ground, the price colours, the row
// frame drawn over the cells.
struct QuotePage {
    QuotePage() {
        QPalette ground = grid.palette();
        ground.setColor(QPalette::Base, Qt::black);
        ground.setColor(QPalette::Text, Qt::white);
        grid.setPalette(ground);
        TRCPriceGrid::BuildQuoteColumns(grid);
        grid.setCellColorHandler([this](int column, int row, GridCellStyle& style) {
            prices.GetQuoteCellColor(grid, column, row, style);
        });
        TRCPriceGrid::MarkVisibleSpan(grid);
        grid.setDrawOverCellHandler(
            [this](QPainter& painter, const QRect& rect, int column, int row) {
                prices.DrawRowFrame(grid, painter, rect, column, row);
            });
        grid.setDefaultRowHeight(RowHeight);
        grid.setRowCount(Contracts + 1);
        for (int contract = 0; contract < Contracts; ++contract) {
            char code[16];
            std::snprintf(code, sizeof code, "st%03d", contract);
            prices.CodeList[0] << QString::fromLatin1(code);
            grid.setCell(grid.columnByTag(0), contract + 1, QString::fromLatin1(code));
            grid.setCell(grid.columnByTag(1), contract + 1, QStringLiteral("合约%1").arg(contract));
        }
        grid.resize(PageWidth, (Contracts + 2) * RowHeight + grid.horizontalHeader()->height());
        grid.show();
        QApplication::processEvents();
        write(0);
    }
    void write(int step) {
        grid.beginUpdate();
        for (int contract = 0; contract < Contracts; ++contract) {
            const THqData quote = QuoteOf(contract, step);
            prices.UpdateQuoteRow(0, grid, &quote);
        }
        grid.endUpdate();
    }
    bool allRowsShown() const { return grid.visibleRowCount() >= Contracts; }

    TRCPriceGrid prices;
    StringGrid grid;
};

// A drain that changed every row, then the page's repaint.
void BM_QuotePagePaint_AllRowsChanged(benchmark::State& state) {
    QuotePage page;
    if (!page.allRowsShown()) {
        state.SkipWithError("not every row is on screen");
        return;
    }
    int step = 0;
    double paintMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.write(++step);
        state.ResumeTiming();
        page.grid.viewport()->repaint();
        paintMs += page.grid.lastPaintMs();
    }
    state.counters["cells"] = double(Contracts * 17);
    state.counters["grid_paint_ms"] = paintMs / double(state.iterations());
}
BENCHMARK(BM_QuotePagePaint_AllRowsChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same page repainted with nothing changed (the flash tick, an uncovered window).
void BM_QuotePagePaint_Unchanged(benchmark::State& state) {
    QuotePage page;
    if (!page.allRowsShown()) {
        state.SkipWithError("not every row is on screen");
        return;
    }
    for (auto _ : state)
        page.grid.viewport()->repaint();
}
BENCHMARK(BM_QuotePagePaint_Unchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the page's texts drawn straight with their colours on an image of the
// page's size, one fill and one text a cell, no grid.
void BM_QuotePagePaint_BareText(benchmark::State& state) {
    QuotePage page;
    struct Cell {
        QRect rect;
        QString text;
        QColor foreground;
    };
    std::vector<Cell> cells;
    for (int row = 1; row <= Contracts; ++row) {
        int x = 0;
        for (int column = 0; column < page.grid.columnCount(); ++column) {
            const int width = page.grid.columnWidthOf(column);
            if (width == 0)
                continue;
            cells.push_back({QRect(x, (row - 1) * RowHeight, width, RowHeight),
                             page.grid.cell(column, row),
                             page.grid.cellStyle(column, row).foreground});
            x += width;
        }
    }
    QImage image(PageWidth, (Contracts + 2) * RowHeight, QImage::Format_ARGB32_Premultiplied);
    const QFont font = page.grid.font();
    const QFontMetrics metrics(font);
    const int baseline = (RowHeight - metrics.height()) / 2 + metrics.ascent();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        for (const Cell& cell : cells) {
            painter.fillRect(cell.rect, Qt::black);
            painter.setPen(cell.foreground);
            painter.drawText(QPoint(cell.rect.left() + 2, cell.rect.top() + baseline), cell.text);
        }
    }
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_QuotePagePaint_BareText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
