/*
 * Measures titles and sample texts with the grid's own width functions and widens columns, then if
 * asked the window, to suit. The window step reads the column widths as they stand, so it belongs
 * after the columns have been widened.
 */
#include "GridHeaderFit.h"

#include <algorithm>

#include <QFont>
#include <QScreen>
#include <QWidget>

#include "StringGrid.h"

namespace GridHeaderFit {

// The largest need wins: designed 60, title 75 and samples of 50 and 90 give 90.
int firstWidth(const StringGrid& grid, int column, int designed, const QStringList& samples,
               const QFont& cellFont) {
    const QString title = grid.headerText(column);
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
        // The same choice of font that cellStyle makes before a colour handler has its say.
        const QFont cellFont = grid.column(column).font ? *grid.column(column).font : grid.font();
        const int needed = firstWidth(grid, column, width,
                                      samples ? samples(grid, column) : QStringList(), cellFont);
        // The current width went in as the designed one, so a smaller result can only be the 0 of
        // a hidden or untitled column, which stays untouched.
        if (needed > width)
            grid.sizeColumn(column, needed);
    }
}

void widenToCells(StringGrid& grid) {
    widenToTitles(grid, [](const StringGrid& filled, int column) {
        QStringList texts;
        // Row 0 is the header, which firstWidth measures in the header's own font.
        for (int row = 1; row < filled.rowCount(); ++row)
            texts << filled.cell(column, row);
        return texts;
    });
}

void widenToTitlesIn(QWidget& window) {
    for (StringGrid* grid : window.findChildren<StringGrid*>())
        widenToTitles(*grid);
}

void widenWindowToColumns(QWidget& window, const StringGrid& grid) {
    int columns = 0;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns += grid.columnWidthOf(column);
    // Columns of 700 in a view of 600 lack 100, so a window of 800 grows to 900, or to the
    // screen's available width if that is less.
    const int missing = columns - grid.viewport()->width();
    if (missing <= 0)
        return;
    int width = window.width() + missing;
    if (const QScreen* screen = window.screen())
        width = std::min(width, screen->availableGeometry().width());
    window.resize(width, window.height());
}

} // namespace GridHeaderFit
