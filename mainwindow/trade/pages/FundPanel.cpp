/*
 * Builds the fund grid, four columns by seven rows, and hooks its painting to TradeGridPainting.
 * The handlers ask the host for the risk ratio option and the profit and loss colours at each
 * call, so a changed setting shows at the next repaint. They hold the host by reference, so it
 * must outlive the grid.
 */
#include "FundPanel.h"

#include <QVBoxLayout>

#include "StringGrid.h"
#include "TRCCommnGrid.h"

FundPanel::FundPanel(Host& host, TRCCommnGrid& commGrid, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel3"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fundGrid = AdvGridQueryFund_ = new StringGrid;
    fundGrid->setObjectName(QStringLiteral("AdvGridQueryFund"));
    for (int column = 0; column < 4; ++column) {
        GridColumn fundColumn;
        // Columns 0 and 2 are 110 wide, columns 1 and 3 are 120.
        fundColumn.width = column % 2 == 0 ? 110 : 120;
        fundGrid->addColumn(fundColumn);
    }
    fundGrid->setRowCount(7);
    layout->addWidget(fundGrid);
    commGrid.InitFundGrid(fundGrid, {false, true, true, true, false});
    fundGrid->setCellColorHandler([&host, fundGrid](int column, int row, GridCellStyle& style) {
        const QColor color =
            TradeGridPainting::FundCellColor(*fundGrid, host.InvertedRiskRatio(), column, row);
        // An invalid colour means the cell has none of its own and keeps the style's foreground.
        if (color.isValid()) {
            style.foreground = color;
        }
    });
    fundGrid->setDrawCellHandler(
        [&host, fundGrid](QPainter& painter, const QRect& rect, int column, int row) {
            return TradeGridPainting::DrawFundCell(
                *fundGrid, host.ProfitLoss(), host.InvertedRiskRatio(), painter, rect, column, row);
        });
}
