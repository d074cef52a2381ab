#pragma once

#include <QString>
#include <map>
#include <string>

class StringGrid;
class TradeQueryGuard;

// The main window's side of the trade grids' keys and header clicks: the next page
// on Down or PageDown at the last row, Delete cancels, and sorting by a header.
class TradeGridInteraction {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual int ActiveTradePage() const = 0;
        virtual bool TradeLinkUp() const = 0;
        virtual void QueryEntrusts(const QString& position) = 0;
        virtual void QueryHolds(const QString& position) = 0;
        virtual void QueryTrades(const QString& position) = 0;
        virtual void QueryFundFlow(const QString& position) = 0;
        virtual void WithdrawSelected() = 0;
        // Around sorting a position grid with subtotal rows.
        virtual bool SubtotalsShown() const = 0;
        virtual void SetSubtotalsShown(bool shown) = 0;
    };

    struct SortState {
        int column = -1;
        int direction = 0; // 0 off, 1 ascending, 2 descending
    };

    TradeGridInteraction(Host& host, TradeQueryGuard& guard) : host_(host), guard_(guard) {}

    // True when the key was handled here (the grid then leaves it alone).
    bool KeyDown(StringGrid* grid, int key);
    static int NextRowForKey(int key, const StringGrid& grid);

    // The sort state for an event of the grid on the active page; nullptr for none.
    SortState* StateFor(const StringGrid* grid);
    SortState& StateOf(const QString& gridName) { return states_[gridName]; }
    void SortByColumn(StringGrid* grid, int column);
    void SortGrid(StringGrid* grid, const SortState& state);

private:
    Host& host_;
    TradeQueryGuard& guard_;
    std::map<QString, SortState> states_;
};
