#pragma once

class QString;
class StringGrid;

// The history window as the query answers see it: whether it shows, and its grids by
// name while it does.
class IHistoryGrids {
public:
    virtual ~IHistoryGrids() = default;
    virtual bool historyShowing() const = 0;
    // Null while the window does not show or has no grid of that name.
    virtual StringGrid* historyGrid(const QString& name) const = 0;
};
