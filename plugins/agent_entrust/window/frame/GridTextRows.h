#pragma once

#include <QColor>
#include <QString>

class StringGrid;

// Rows of the agent window's list grids written from texts of fields each followed by
// ";". An empty list grid keeps one empty data row, which the first row added fills.
namespace GridTextRows {

// The fields of a ";"-terminated text; a text without a final ";" keeps its last part.
QStringList Fields(const QString& text);
// Adds a row from the first `columns` fields (all columns when -1).
void AddTextRow(StringGrid& grid, const QString& text, int columns = -1);
// Sets the first `columns` cells of the row.
void SetTextRow(StringGrid& grid, int row, const QString& text, int columns);
// Deletes a data row; the last one is only emptied.
void DeleteGridRow(StringGrid& grid, int row);
// Down to one empty data row.
void ClearGrid(StringGrid& grid);
// True while the grid shows no entry (the first cell of its last row is empty).
bool IsEmpty(const StringGrid& grid);

// The light grey of even data rows in the agent window's lists.
inline const QColor EvenRowColor{250, 250, 250};

} // namespace GridTextRows
