#pragma once

#include <QColor>
#include <QStringList>

class QPainter;
class QRect;
class StatusColors;
class StringGrid;
struct GridCellStyle;

// The colours and drawings of the trade grids beyond what the grid does itself:
// status and buy/sell colours, banded rows, the order selection, profit and loss,
// the fund grid's risk colours and paired values, and the header's sort arrow.
// Each call looks at one cell only.
namespace TradeGridPainting {

// Colours in the system's blue-green-red order.
constexpr int kBandColor = 16119285;
constexpr int kBuyColor = 128;
constexpr int kSellColor = 32768;

struct ProfitLossColors {
    int profit = 255;
    int lose = 32768;
};

// The order, deal and parked-order grids: `selection` is the page's selected entrust
// numbers, nullptr when the grid keeps none.
void GetEntrustCellColor(const StringGrid& grid, int activePage, const StatusColors& statusColors,
                         const QStringList* selection, int column, int row, GridCellStyle& style);
// The money-flow and bank-transfer grids.
void GetBandedCellColor(const StringGrid& grid, int column, int row, GridCellStyle& style);
// The position grids.
void GetHoldCellColor(const StringGrid& grid, const ProfitLossColors& colors, int column, int row,
                      GridCellStyle& style);
// The value colour of a fund grid cell; invalid when the cell keeps the grid's.
QColor FundCellColor(const StringGrid& grid, bool invertedRiskRatio, int column, int row);
// The fund grid's drawing: the paired amounts of column 3 and, since row 0 stands in the
// header, the risk ratio. True when the cell was drawn here.
bool DrawFundCell(StringGrid& grid, const ProfitLossColors& colors, bool invertedRiskRatio,
                  QPainter& painter, const QRect& rect, int column, int row);
// The sort arrow after the centred text of a header cell; direction 1 points down,
// 2 up, 0 draws nothing.
void DrawSortArrow(QPainter& painter, const QRect& rect, const QString& headerText, int direction);

// The buy or sell colour of a side text; black for any other text.
QColor SideColor(const QString& text);

} // namespace TradeGridPainting
