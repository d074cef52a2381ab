/*
 * Small helpers for window flags, grid banding and message boxes that keep no state of their own.
 */
#include "DialogLook.h"

#include <QWidget>

#include "GridCellStyle.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

namespace DialogLook {

void followStayOnTop(QWidget* window, bool onTop) {
    // An unchanged flag is left alone, since setting it again would hide a visible window for
    // nothing.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void bandEvenRows(int row, GridCellStyle& style) {
    // Rows 2, 4, 6 turn grey; row 0 is even too but is kept out.
    if (row >= 1 && row % 2 == 0)
        style.background = QColor(245, 245, 245);
}

void operationHint(QWidget* parent, const char* text, MessageIcon icon) {
    MessageBoxService::inform(parent, TransText(text, '0'),
                              TransText(MessageTitles::operationHint(), '0'), icon);
}

void systemHint(QWidget* parent, const char* text, MessageIcon icon) {
    MessageBoxService::inform(parent, TransText(text, '0'),
                              TransText(MessageTitles::systemHint(), '0'), icon);
}

} // namespace DialogLook
