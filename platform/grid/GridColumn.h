#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

// One column of a grid. Fills find a column by its Tag (or its component name), never
// by its position, so the user may move columns. Width 0 hides the column.
struct GridColumn {
    QString name;
    int tag = 0;
    int width = 64;
    QColor color;     // cell background; invalid = the grid's
    QColor fontColor; // invalid = the grid's
    std::optional<QFont> font;
    bool readOnly = true;
    // The column's position when it was added (-1: set then); it moves with the column.
    int designIndex = -1;
    // The width the column was designed with (-1: its width when added).
    int designWidth = -1;
};
