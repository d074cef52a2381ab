#include "GridHeaderFit.h"

#include <QWidget>

#include "StringGrid.h"

namespace GridHeaderFit {

void widenToTitles(StringGrid& grid) {
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int width = grid.columnWidthOf(column);
        const QString title = grid.headerText(column);
        if (width <= 0 || title.isEmpty())
            continue;
        const int needed = grid.headerWidthToShow(title);
        if (needed > width)
            grid.sizeColumn(column, needed);
    }
}

void widenToTitlesIn(QWidget& window) {
    for (StringGrid* grid : window.findChildren<StringGrid*>())
        widenToTitles(*grid);
}

} // namespace GridHeaderFit
