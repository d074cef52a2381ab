/*
 * Brings the box's extra items in line with the two flags, finding them by text so that a repeated
 * call adds no duplicate.
 */
#include "CloseTodayItems.h"

#include <QComboBox>
#include <QString>

void ShowCloseTodayItems(QComboBox& box, bool todayApart, bool closeTodayThenClose,
                         const QString& closeTodayItem, const QString& bothItem) {
    if (!todayApart) {
        // The choice moves to open before the item goes; removing the current item would make the
        // box choose a neighbour by itself.
        if (box.currentText() == closeTodayItem)
            box.setCurrentIndex(0);
        if (const int at = box.findText(closeTodayItem); at >= 0)
            box.removeItem(at);
        if (box.currentIndex() > 1)
            box.setCurrentIndex(0);
        if (const int at = box.findText(bothItem); at >= 0)
            box.removeItem(at);
        return;
    }
    if (box.findText(closeTodayItem) < 0)
        box.insertItem(2, closeTodayItem);
    const int at = box.findText(bothItem);
    if (closeTodayThenClose && at < 0)
        box.addItem(bothItem);
    else if (!closeTodayThenClose && at >= 0)
        box.removeItem(at);
}
