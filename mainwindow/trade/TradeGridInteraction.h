#pragma once

#include <map>
#include <string>

#include <QString>
#include <QStringList>

#include "ITradeGridRequests.h"
#include "ITradeGridView.h"

class StringGrid;
class TradeQueryGuard;

// The main window's side of the trade grids' keys and clicks: the next page on Down
// or PageDown at the last row, Delete cancels, sorting by a header, and the selection
// of orders on the order pages that the cancel operations act on.
class TradeGridInteraction {
public:
    // Key codes of the handlers (the system's virtual-key numbers).
    static constexpr int kKeyPageUp = 33;
    static constexpr int kKeyPageDown = 34;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyDelete = 46;
    // The handlers' number of a Qt key; -1 for a key they do not know.
    static int KeyCode(int qtKey);

    struct SortState {
        int column = -1;
        int direction = 0; // 0 off, 1 ascending, 2 descending
    };

    TradeGridInteraction(ITradeGridRequests& requests, ITradeGridView& view, TradeQueryGuard& guard)
        : requests_(requests), view_(view), guard_(guard) {}

    // True when the key was handled here (the grid then leaves it alone).
    bool KeyDown(StringGrid* grid, int key);
    static int NextRowForKey(int key, const StringGrid& grid);

    // The sort state for an event of the grid on the active page; nullptr for none.
    SortState* StateFor(const StringGrid* grid);
    SortState& StateOf(const QString& gridName) { return states_[gridName]; }
    void SortByColumn(StringGrid* grid, int column);
    void SortGrid(StringGrid* grid, const SortState& state);
    // A dragged column: the sorted column keeps pointing at the same column.
    void ColumnMoved(const StringGrid* grid, int from, int to);
    // Whether a click on the grid's header sorts its rows.
    static bool SortsByHeader(const QString& gridName);

    // Entrust numbers selected in AdvGridEntrust (page 0) and AdvGridQueryEntrust (page 1).
    QStringList SelectedEntrusts;
    QStringList SelectedQueryEntrusts;
    // The selection drawn in the grid on the active page; nullptr for none.
    const QStringList* SelectionShownIn(const StringGrid* grid) const;
    void ClickCell(StringGrid* grid, int column, int row, bool ctrl);
    void RightClickCell(StringGrid* grid, int row);
    void RowChanging(StringGrid* grid, int newRow, bool ctrl);

private:
    struct Selection {
        StringGrid* grid = nullptr;
        QStringList* list = nullptr;
    };
    Selection SelectionOfPage(int page);
    Selection SelectionOfGrid(const StringGrid* grid);
    static QString EntrustNoAt(const StringGrid& grid, int row);

    ITradeGridRequests& requests_;
    ITradeGridView& view_;
    TradeQueryGuard& guard_;
    std::map<QString, SortState> states_;
};
