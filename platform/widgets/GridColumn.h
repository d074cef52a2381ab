#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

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
};
