/*
 * Widens grid columns that are too narrow for their header title or for sample words shown in
 * their cells. Each column's present width, title and samples go to firstWidth, and the column is
 * resized when the answer is larger.
 */
#include "GridHeaderFit.h"

#include <algorithm>

#include <QFont>
#include <QWidget>

#include "StringGrid.h"

namespace GridHeaderFit {

int firstWidth(const StringGrid& grid, int column, int designed, const QStringList& samples,
               const QFont& cellFont) {
    const QString title = grid.headerText(column);
    // 0 doesn't exceed the present width, so the caller's comparison leaves hidden and untitled
    // columns alone, samples included.
    if (designed <= 0 || title.isEmpty())
        return 0;
    int width = std::max(designed, grid.headerWidthToShow(title));
    for (const QString& sample : samples)
        width = std::max(width, grid.cellWidthToShow(sample, cellFont));
    return width;
}

void widenToTitles(StringGrid& grid, const Samples& samples) {
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int width = grid.columnWidthOf(column);
        const QFont cellFont = grid.column(column).font ? *grid.column(column).font : grid.font();
        const int needed = firstWidth(grid, column, width,
                                      samples ? samples(grid, column) : QStringList(), cellFont);
        if (needed > width)
            grid.sizeColumn(column, needed);
    }
}

void widenToTitlesIn(QWidget& window) {
    for (StringGrid* grid : window.findChildren<StringGrid*>())
        widenToTitles(*grid);
}

} // namespace GridHeaderFit
