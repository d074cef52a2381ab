/*
 * Fills a named page with the one grid that `grids` builds from the layout and hooks up.
 */
#include "GridPage.h"

#include <QVBoxLayout>

#include "ITradePageGrids.h"
#include "StringGrid.h"
#include "TradePageWidgets.h"

GridPage::GridPage(const char* name, const TradeGridLayout& layout, ITradePageGrids& grids,
                   QWidget* parent)
    : QWidget(parent) {
    TradePageWidgets::SetUpPage(this, name)->addWidget(grids.AddGrid(this, layout));
}
