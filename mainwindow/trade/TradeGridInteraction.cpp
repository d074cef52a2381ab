/*
 * Turns keys and clicks on the trade grids into paging requests, cancels, sorting and order
 * selection. The active page decides which query, sort state or selection list an event belongs
 * to, and the grid's name is needed as well because page 0 has both an order grid and a holdings
 * grid. KeyDown sets the selection ahead of the row change, and RowChanging leaves a selection
 * alone that already contains the new row's order. Sort states are kept by grid name and follow a
 * column when it is dragged.
 */
#include "TradeGridInteraction.h"

#include <algorithm>

#include <QHash>

#include "ControlTag.h"
#include "StringGrid.h"
#include "TradeQueryGuard.h"

namespace {

constexpr int kAppendFlag = 10;

const QString kHoldF = QStringLiteral("AdvGridQueryHoldF");
const QString kEntrustGrid = QStringLiteral("AdvGridEntrust");
const QString kQueryEntrustGrid = QStringLiteral("AdvGridQueryEntrust");

} // namespace

int TradeGridInteraction::KeyCode(int qtKey) {
    static const QHash<int, int> kCodes{
        {Qt::Key_PageUp, kKeyPageUp}, {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_Left, kKeyLeft},
        {Qt::Key_Up, kKeyUp},         {Qt::Key_Right, kKeyRight},       {Qt::Key_Down, kKeyDown},
        {Qt::Key_Delete, kKeyDelete},
    };
    return kCodes.value(qtKey, -1);
}

// Predicts the row a key leads to. With 10 visible rows, PageUp from 15 gives 5 and from 8 gives
// 1, since row 0 is the header; PageDown from 15 with last row 20 gives 20. A key not listed takes
// the PageDown branch, so callers filter the keys first.
int TradeGridInteraction::NextRowForKey(int key, const StringGrid& grid) {
    const int r = grid.currentRow();
    const int last = grid.rowCount() - 1;
    const int visible = grid.visibleRowCount();
    switch (key) {
    case kKeyPageUp:
        return r - visible > 0 ? r - visible : 1;
    case kKeyLeft:
    case kKeyUp:
        return r > 1 ? r - 1 : r;
    case kKeyRight:
    case kKeyDown:
        return r < last ? r + 1 : r;
    default:
        return std::min(r + visible, last);
    }
}

// Returns true in two cases, when the rate check refuses a page request and when Delete cancels
// orders. After a page request it returns false and still updates the selection, so the grid makes
// its normal move.
bool TradeGridInteraction::KeyDown(StringGrid* grid, int key) {
    if (!grid) {
        return false;
    }
    const int page = view_.ActiveTradePage();
    const int row = grid->currentRow();
    const bool holdF = grid->objectName() == kHoldF;
    if ((key == kKeyDown || key == kKeyPageDown) && row >= 1 && row == grid->rowCount() - 1 &&
        !ControlTag::hint(grid).isEmpty()) {
        if (!guard_.CheckQueryRate()) {
            return true;
        }
        // Without a link nothing is asked and the hint stays, so a later key press at the last row
        // can still fetch the page.
        if (requests_.TradeLinkUp()) {
            const QString position = ControlTag::hint(grid);
            bool asked = true;
            switch (page) {
            case 0:
                if (holdF) {
                    requests_.QueryHolds(position);
                } else {
                    requests_.QueryEntrusts(position);
                }
                break;
            case 1:
                requests_.QueryEntrusts(position);
                break;
            case 2:
                requests_.QueryTrades(position);
                break;
            case 4:
                requests_.QueryHolds(position);
                break;
            case 6:
                requests_.QueryFundFlow(position);
                break;
            default:
                asked = false;
                break;
            }
            if (asked) {
                // A position is used once: with the hint empty, more Down presses at the last row
                // send no second request until a new position is stored.
                ControlTag::setHint(grid, QString());
                ControlTag::setTag(grid, kAppendFlag);
            }
        }
    }
    if (key == kKeyDelete && row >= 1 && (page == 0 || page == 1) && !holdF) {
        requests_.WithdrawSelected();
        return true;
    }
    const bool moves = key == kKeyDown || key == kKeyUp || key == kKeyPageUp ||
                       key == kKeyPageDown || key == kKeyLeft || key == kKeyRight;
    if (moves && !holdF) {
        const Selection selection = SelectionOfPage(page);
        if (selection.grid) {
            // The current row has not changed yet, so the order number is read from the predicted
            // row. An empty number clears the list instead of selecting a blank entry.
            const QString entrustNo =
                EntrustNoAt(*selection.grid, NextRowForKey(key, *selection.grid));
            *selection.list = entrustNo.isEmpty() ? QStringList() : QStringList{entrustNo};
            selection.grid->viewport()->update();
        }
    }
    return false;
}

QString TradeGridInteraction::EntrustNoAt(const StringGrid& grid, int row) {
    const int column = grid.columnByName(QStringLiteral("EntrustNo"));
    return column < 0 ? QString() : grid.cell(column, row);
}

TradeGridInteraction::Selection TradeGridInteraction::SelectionOfPage(int page) {
    switch (page) {
    case 0:
        return {view_.TradeGrid(kEntrustGrid), &SelectedEntrusts};
    case 1:
        return {view_.TradeGrid(kQueryEntrustGrid), &SelectedQueryEntrusts};
    default:
        return {};
    }
}

TradeGridInteraction::Selection TradeGridInteraction::SelectionOfGrid(const StringGrid* grid) {
    if (grid && grid->objectName() == kEntrustGrid) {
        return {const_cast<StringGrid*>(grid), &SelectedEntrusts};
    }
    if (grid && grid->objectName() == kQueryEntrustGrid) {
        return {const_cast<StringGrid*>(grid), &SelectedQueryEntrusts};
    }
    return {};
}

const QStringList* TradeGridInteraction::SelectionShownIn(const StringGrid* grid) const {
    const int page = view_.ActiveTradePage();
    if (!grid) {
        return nullptr;
    }
    if (page == 0 && grid->objectName() == kEntrustGrid) {
        return &SelectedEntrusts;
    }
    if (page == 1 && grid->objectName() == kQueryEntrustGrid) {
        return &SelectedQueryEntrusts;
    }
    return nullptr;
}

// Sorting by a header click needs at least two data rows. On order rows a plain click replaces the
// list with one number, while Ctrl toggles: with orders 11 and 12 selected, Ctrl on 12 leaves 11.
// A row without a number is not added.
void TradeGridInteraction::ClickCell(StringGrid* grid, int column, int row, bool ctrl) {
    if (!grid) {
        return;
    }
    if (row == 0) {
        if (grid->rowCount() > 2) {
            SortByColumn(grid, column);
        }
        return;
    }
    if (grid->objectName() == kHoldF) {
        return;
    }
    const Selection selection = SelectionOfPage(view_.ActiveTradePage());
    if (!selection.grid) {
        return;
    }
    const QString entrustNo = EntrustNoAt(*selection.grid, row);
    if (ctrl) {
        if (selection.list->contains(entrustNo)) {
            selection.list->removeAll(entrustNo);
        } else if (!entrustNo.isEmpty()) {
            selection.list->append(entrustNo);
        }
        selection.grid->repaintRow(row);
    } else {
        *selection.list = entrustNo.isEmpty() ? QStringList() : QStringList{entrustNo};
        selection.grid->viewport()->update();
    }
}

// A right click on a selected order keeps the whole selection, on another order it replaces it,
// and on a row without a number it changes nothing.
void TradeGridInteraction::RightClickCell(StringGrid* grid, int row) {
    if (row < 1) {
        return;
    }
    const Selection selection = SelectionOfGrid(grid);
    if (!selection.grid || selection.grid != SelectionOfPage(view_.ActiveTradePage()).grid) {
        return;
    }
    const QString entrustNo = EntrustNoAt(*grid, row);
    if (!entrustNo.isEmpty() && !selection.list->contains(entrustNo)) {
        *selection.list = QStringList{entrustNo};
        grid->viewport()->update();
    }
}

// With Ctrl held the list is left to ClickCell; replacing it here would drop the other selected
// orders.
void TradeGridInteraction::RowChanging(StringGrid* grid, int newRow, bool ctrl) {
    const Selection selection = SelectionOfGrid(grid);
    if (ctrl || !selection.grid || newRow < 1) {
        return;
    }
    const QString entrustNo = EntrustNoAt(*grid, newRow);
    if (!selection.list->contains(entrustNo)) {
        *selection.list = entrustNo.isEmpty() ? QStringList() : QStringList{entrustNo};
        grid->viewport()->update();
    }
}

// The first use of a name creates a state with column -1 and direction 0. std::map keeps its
// elements in place when others are added, so the returned pointer stays valid.
TradeGridInteraction::SortState* TradeGridInteraction::StateFor(const StringGrid* grid) {
    switch (view_.ActiveTradePage()) {
    case 0:
        return &states_[grid && grid->objectName() == kHoldF ? kHoldF
                                                             : QStringLiteral("AdvGridEntrust")];
    case 1:
        return &states_[QStringLiteral("AdvGridQueryEntrust")];
    case 2:
        return &states_[QStringLiteral("AdvGridQueryBusin")];
    case 4:
        return &states_[QStringLiteral("AdvGridQueryHold")];
    case 6:
        return &states_[QStringLiteral("AdvGridQueryCurrent")];
    default:
        return nullptr;
    }
}

// Clicks on one column go through ascending, descending and off; another column starts at
// ascending. Switching off redraws only the header and the rows keep their last order. The column
// is still remembered, so the next click on it sorts ascending again.
void TradeGridInteraction::SortByColumn(StringGrid* grid, int column) {
    SortState* state = StateFor(grid);
    if (!grid || !state) {
        return;
    }
    if (state->column == column) {
        state->direction = state->direction == 1 ? 2 : state->direction == 2 ? 0 : 1;
        if (state->direction == 0) {
            grid->repaintRow(0);
            return;
        }
    } else {
        state->column = column;
        state->direction = 1;
    }
    SortGrid(grid, *state);
    grid->repaintRow(0);
}

// These names match the keys used in StateFor; a new sortable grid has to be entered in both.
bool TradeGridInteraction::SortsByHeader(const QString& gridName) {
    static const QStringList kSortable{kEntrustGrid,
                                       kQueryEntrustGrid,
                                       QStringLiteral("AdvGridQueryBusin"),
                                       QStringLiteral("AdvGridQueryHold"),
                                       kHoldF,
                                       QStringLiteral("AdvGridQueryCurrent")};
    return kSortable.contains(gridName);
}

// The sorted column is stored as a position, so it shifts when another column crosses it. With
// column 4 sorted, a move from 2 to 6 makes it 3 and a move from 6 to 2 makes it 5.
void TradeGridInteraction::ColumnMoved(const StringGrid* grid, int from, int to) {
    if (!grid || !SortsByHeader(grid->objectName())) {
        return;
    }
    int& column = states_[grid->objectName()].column;
    if (column < 0 || from == to) {
        return;
    }
    if (column == from) {
        column = to;
    } else if (from < column && column <= to) {
        --column;
    } else if (to <= column && column < from) {
        ++column;
    }
}

void TradeGridInteraction::SortGrid(StringGrid* grid, const SortState& state) {
    if (!grid || state.direction == 0 || state.column < 0 || state.column >= grid->columnCount()) {
        return;
    }
    const bool holds =
        grid->objectName() == QStringLiteral("AdvGridQueryHold") || grid->objectName() == kHoldF;
    // Subtotal rows are taken out before the sort and put back after it, or they would be sorted
    // in among the holdings.
    const bool subtotals = holds && view_.SubtotalsShown();
    if (subtotals) {
        view_.SetSubtotalsShown(false);
    }
    grid->sortRows(state.column, state.direction == 1);
    if (subtotals) {
        view_.SetSubtotalsShown(true);
    }
}
