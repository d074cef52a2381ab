#pragma once

#include <QWidget>

class ITradePageGrids;
struct TradeGridLayout;

// A trade page that is one grid: "F8流水查询", and "F9银期转账", whose transfer controls
// their owner puts above the grid.
class GridPage : public QWidget {
    Q_OBJECT
public:
    GridPage(const char* name, const TradeGridLayout& layout, ITradePageGrids& grids,
             QWidget* parent = nullptr);
};
