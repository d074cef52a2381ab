/*
 * Turns key presses and header clicks on the trade grids into queries, order cancels and sorts,
 * all carried out through the host. A grid's hint holds the position of its next page, and KeyDown
 * uses it up when it asks for that page. SortByColumn finds the sort state of the active page with
 * StateFor, moves it on and hands it to SortGrid.
 */
#include "TradeGridInteraction.h"

#include <algorithm>

#include "ControlTag.h"
#include "StringGrid.h"
#include "TradeQueryGuard.h"

namespace {

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kAppendFlag = 10;

const QString kHoldF = QStringLiteral("AdvGridQueryHoldF");

} // namespace

// Row 0 is the header, so upward moves stop at 1. With 10 visible rows, page up from row 12 gives
// 2 and from row 8 gives 1. The default branch serves page down and stops at the last row.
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

bool TradeGridInteraction::KeyDown(StringGrid* grid, int key) {
    if (!grid) {
        return false;
    }
    const int page = host_.ActiveTradePage();
    const int row = grid->currentRow();
    if ((key == kKeyDown || key == kKeyPageDown) && row >= 1 && row == grid->rowCount() - 1 &&
        !ControlTag::hint(grid).isEmpty()) {
        if (!guard_.CheckQueryRate()) {
            // The key is swallowed but the hint stays, so a later press can ask for the same page.
            return true;
        }
        if (host_.TradeLinkUp()) {
            const QString position = ControlTag::hint(grid);
            bool asked = true;
            switch (page) {
            case 0:
                // Page 0 shows two grids, so the grid's name decides which query continues.
                if (grid->objectName() == kHoldF) {
                    host_.QueryHolds(position);
                } else {
                    host_.QueryEntrusts(position);
                }
                break;
            case 1:
                host_.QueryEntrusts(position);
                break;
            case 2:
                host_.QueryTrades(position);
                break;
            case 4:
                host_.QueryHolds(position);
                break;
            case 6:
                host_.QueryFundFlow(position);
                break;
            default:
                asked = false;
                break;
            }
            if (asked) {
                // Clearing the hint keeps a repeated key press from asking for the same page
                // twice.
                ControlTag::setHint(grid, QString());
                ControlTag::setTag(grid, kAppendFlag);
            }
        }
        return false;
    }
    if (key == kKeyDelete && row >= 1 && (page == 0 || page == 1) && grid->objectName() != kHoldF) {
        host_.WithdrawSelected();
        return true;
    }
    return false;
}

// On page 0 the grid picks the state; on the other listed pages the page alone does. Pointers into
// the map stay valid when more states are added.
TradeGridInteraction::SortState* TradeGridInteraction::StateFor(const StringGrid* grid) {
    switch (host_.ActiveTradePage()) {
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

void TradeGridInteraction::SortByColumn(StringGrid* grid, int column) {
    SortState* state = StateFor(grid);
    if (!grid || !state) {
        return;
    }
    if (state->column == column) {
        // Clicks on one column cycle 1, 2, 0, 1. At 0 the rows keep their last order and only the
        // header is repainted.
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

void TradeGridInteraction::SortGrid(StringGrid* grid, const SortState& state) {
    if (!grid || state.direction == 0 || state.column < 0 || state.column >= grid->columnCount()) {
        return;
    }
    // Subtotal rows would be sorted in among the positions, so they are taken out first and built
    // again afterwards.
    const bool holds =
        grid->objectName() == QStringLiteral("AdvGridQueryHold") || grid->objectName() == kHoldF;
    const bool subtotals = holds && host_.SubtotalsShown();
    if (subtotals) {
        host_.SetSubtotalsShown(false);
    }
    grid->sortRows(state.column, state.direction == 1);
    if (subtotals) {
        host_.SetSubtotalsShown(true);
    }
}
