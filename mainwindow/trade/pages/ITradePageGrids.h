#pragma once

class QString;
class QWidget;
class StringGrid;
struct TradeGridLayout;

// What a trade page asks of the tab widget for its grids: each grid comes hooked to
// the pages' keys, selection, sorting, popup menu and colours, which all pages share.
class ITradePageGrids {
public:
    virtual ~ITradePageGrids() = default;

    // A grid with the layout's name and columns, a child of `page`.
    virtual StringGrid* AddGrid(QWidget* page, const TradeGridLayout& layout) = 0;
    // The buttons beside a position grid; the order page's carry the suffix "_F".
    virtual QWidget* AddHoldToolPanel(const QString& suffix) = 0;
};
