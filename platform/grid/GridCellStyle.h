#pragma once

#include <QColor>
#include <QFont>

// What a grid's colour handler may change for one cell before it is drawn.
struct GridCellStyle {
    QColor background;
    QColor foreground;
    QFont font;
};
