#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

#include "StringGrid.h"

// What a shown grid does not show whole, each named by grid, column and text with the width
// it has: the checks of the tests that read a window as its user does.
namespace GridsWhole {

// The titles cut in their sections as the header has them now: the title in the header's
// font, centred between the style's margins, and left of the style's sort mark where the
// header sorts.
inline std::vector<std::string> cutTitles(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    const bool sorts = grid.sortsByHeader() || header->isSortIndicatorShown();
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QString title = grid.headerText(column);
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0 || title.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.state |= QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        option.rect = QRect(0, 0, header->sectionSize(column), header->height());
        option.text = title;
        option.textAlignment = header->defaultAlignment();
        option.fontMetrics = QFontMetrics(header->font());
        if (sorts)
            option.sortIndicator = QStyleOptionHeader::SortUp;
        const QStyle* style = header->style();
        const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const QRect shown = QStyle::alignedRect(
            option.direction, option.textAlignment,
            QSize(option.fontMetrics.horizontalAdvance(title), option.fontMetrics.height()), label);
        const bool clearOfMark =
            !sorts ||
            shown.right() < style->subElementRect(QStyle::SE_HeaderArrow, &option, header).left();
        if (!label.contains(shown) || !clearOfMark)
            cut.push_back(grid.objectName().toStdString() + "." +
                          grid.column(column).name.toStdString() + " \"" + title.toStdString() +
                          "\" in " + std::to_string(header->sectionSize(column)));
    }
    return cut;
}

// The cells whose texts do not show whole in their sections, as the grid measures a text
// it is to show.
inline std::vector<std::string> cutCells(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
            continue;
        const QFont font = grid.column(column).font ? *grid.column(column).font : grid.font();
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString text = grid.cell(column, row);
            if (grid.cellWidthToShow(text, font) > header->sectionSize(column))
                cut.push_back(grid.objectName().toStdString() + "." +
                              grid.column(column).name.toStdString() + " \"" + text.toStdString() +
                              "\" in " + std::to_string(header->sectionSize(column)));
        }
    }
    return cut;
}

// The shown columns' widths beyond what the grid's view shows; 0 when all are in sight.
inline int columnsBeyondView(const StringGrid& grid) {
    int columns = 0;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns += grid.horizontalHeader()->sectionSize(column);
    return std::max(0, columns - grid.viewport()->width());
}

} // namespace GridsWhole
