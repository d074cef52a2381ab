#pragma once

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "StringGrid.h"

// The check box of a grid cell clicked where the grid's style draws it.
inline void ClickCheckBox(StringGrid& grid, int row, int column) {
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    const QModelIndex index = grid.model()->index(row - 1, column);
    grid.scrollTo(index);
    option.rect = grid.visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
    QApplication::setActiveWindow(grid.window());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box.center());
}
