#pragma once

#include <array>
#include <cstdint>

#include <QColor>
#include <QString>
#include <QStringList>

#include "IPriceGrid.h"
#include "TArbitHqData.h"
#include "THqData.h"

class ILevelPriceFrame;
class QPainter;
class QRect;
class StringGrid;
class THqCache;
struct GridCellStyle;

// The quote pages' bookkeeping: the contract order of every page, the writing of
// quotes into their rows, the flash stamps of changed cells and the cell colours.
// UI thread only.
class TRCPriceGrid : public IPriceGrid {
public:
    static constexpr int ListCount = 10;
    static constexpr int OwnList = 0;
    static constexpr int ArbitList = 5;
    static constexpr int TickTableCount = 6;
    static constexpr int TickRows = 1000;
    static constexpr int TickColumns = 41;

    // Entry i of a list is the contract shown in data row i + 1 of its page.
    QStringList CodeList[ListCount];

    bool UseHQFlash = false;
    std::int32_t FlashShowTime = 500;
    // The grids draw grid lines (MyTrade.ini [PriceLink] UseQuotationNet).
    bool UseQuotationNet = false;

    // The five single-contract pages' columns in the designed order.
    static void BuildQuoteColumns(StringGrid& grid);
    static void BuildArbitColumns(StringGrid& grid);

    // The grid's Tag becomes the last shown column (-1 for none) and its Hint the first
    // ("99999" for none): the edges of the current-row frame.
    static void MarkVisibleSpan(StringGrid& grid);
    // With grid lines on, the current row gets a white frame over its cells (pen put back).
    void DrawRowFrame(const StringGrid& grid, QPainter& painter, const QRect& rect, int column,
                      int row) const;

    static QString FormatQuotePrice(double price);
    static QString FormatQuoteVolume(std::int32_t volume);
    static QString FormatRatio(double change, double preSettle);

    // The table stamped by quotes of pages 0-4; -1 for none.
    void SetCurrentTable(int page);
    int CurrentTable() const { return currentTable_; }
    void SetCurrentTick(std::uint32_t tick) { currentTick_ = tick; }
    std::uint32_t CurrentTick() const { return currentTick_; }
    // The stamp of one cell; 0 outside the table.
    std::uint32_t Stamp(int table, int row, int tag) const;

    int FindCodeRow(int list, const StringGrid& grid, const QString& code) const;
    int FindArbitRow(const StringGrid& grid, const QString& code) const;

    void UpdateQuoteRow(int list, StringGrid& grid, const THqData* quote);
    void UpdateArbitRow(StringGrid& grid, const TArbitHqData* quote, double spread);
    // A leg's quote refreshes the best prices and the spread of every combination row
    // on screen that has it as a leg; the shown five-level frame follows each such row.
    void UpdateArbitLegs(StringGrid& grid, const THqData* quote, const THqCache& cache,
                         ILevelPriceFrame* shownFrame);
    void GotoCode(int list, StringGrid& grid, const QString& code) const;

    // Builds exchange page n (1-4) from the margin file's lines. The selection file,
    // when not empty, is the user's choice of contracts: read when it exists, then
    // written with the page's lines.
    void LoadExchangePage(StringGrid& grid, int exchange, const QString& marginFile,
                          const QString& selectionFile, bool english);

    void GetQuoteCellColor(StringGrid& grid, int column, int row, GridCellStyle& style);
    void GetArbitCellColor(StringGrid& grid, int column, int row, GridCellStyle& style);

    static QColor RiseColor() { return QColor(255, 0, 0); }
    static QColor FallColor() { return QColor(0, 255, 0); }
    static QColor EvenColor() { return QColor(255, 255, 255); }
    static QColor NoValueColor() { return QColor(255, 255, 0); }

private:
    using TickTable = std::array<std::array<std::uint32_t, TickColumns>, TickRows>;

    void StampCell(int table, int row, int tag);
    void ApplyBackground(StringGrid& grid, int row, GridCellStyle& style) const;
    void ApplyFlash(int table, int row, int tag, GridCellStyle& style);

    std::array<TickTable, TickTableCount> tickTables_{};
    int currentTable_ = -1;
    std::uint32_t currentTick_ = 0;
};
