#pragma once

#include <QString>
#include <QStringList>

class StringGrid;

// The grid's export form: one line per row from the header down; for each column in
// display order that is shown and has a header text, the cell followed by ",".
class GridCsv {
public:
    // Plain writes every cell as it stands. Quoted puts a cell that holds a comma, a
    // double quote or a line break between double quotes with its quotes doubled, so
    // that it reads back as one cell; other cells stay as they stand.
    enum class Quoting { Plain, Quoted };
    static QStringList lines(const StringGrid& grid, Quoting quoting);
    // The lines in GBK, each ended by "\r\n", through a temporary file so that a failed
    // export leaves no half-written file. False when the file cannot be written.
    static bool save(const StringGrid& grid, const QString& path, Quoting quoting);
};
