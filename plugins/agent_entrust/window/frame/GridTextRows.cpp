/*
 * Turns ";"-separated texts into grid rows, with row 0 kept out of deleting and clearing. The
 * first cell of the last row decides whether AddTextRow fills that row or appends one.
 */
#include "GridTextRows.h"

#include <QStringList>

#include "StringGrid.h"

namespace GridTextRows {

QStringList Fields(const QString& text) {
    QStringList fields = text.split(QLatin1Char(';'));
    // "a;b;" splits into a, b and an empty part, which is dropped; "a;;" still keeps one empty
    // field after a.
    if (text.endsWith(QLatin1Char(';')))
        fields.removeLast();
    return fields;
}

bool IsEmpty(const StringGrid& grid) {
    return grid.rowCount() < 2 || grid.cell(0, grid.rowCount() - 1).isEmpty();
}

void SetTextRow(StringGrid& grid, int row, const QString& text, int columns) {
    const QStringList fields = Fields(text);
    const int count = columns < 0 ? grid.columnCount() : std::min(columns, grid.columnCount());
    // A text with too few fields blanks the remaining cells, so nothing of the row's former
    // content stays.
    for (int c = 0; c < count; ++c)
        grid.setCell(c, row, c < fields.size() ? fields[c] : QString());
}

void AddTextRow(StringGrid& grid, const QString& text, int columns) {
    // IsEmpty is also true without a data row, so the row count is tested by itself; otherwise the
    // text would land in row 0.
    if (grid.rowCount() < 2 || !IsEmpty(grid))
        grid.addRow();
    SetTextRow(grid, grid.rowCount() - 1, text, columns);
}

void DeleteGridRow(StringGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount())
        return;
    if (grid.rowCount() > 2)
        grid.removeRows(row, 1);
    else
        grid.clearRows(1, 1);
}

void ClearGrid(StringGrid& grid) {
    grid.beginUpdate();
    grid.setRowCount(2);
    grid.clearRows(1, 1);
    grid.endUpdate();
}

} // namespace GridTextRows
