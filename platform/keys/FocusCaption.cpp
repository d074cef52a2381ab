/*
 * Draws a label and, while the control it belongs to has the focus, a focus frame over it; the
 * event filter repaints it whenever that focus comes or goes.
 */
#include "FocusCaption.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

FocusCaption::FocusCaption(QWidget* parent, QWidget* control)
    : QLabel(parent), control_(control != nullptr ? control : this) {
    // A caption that is its own control needs no filter: QWidget repaints on its own focus
    // changes.
    if (control_ != this)
        control_->installEventFilter(this);
}

bool FocusCaption::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QLabel::eventFilter(watched, event);
}

void FocusCaption::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!control_->hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Styles may hide the frame unless the keyboard moved the focus; this state asks for it after
    // a click too.
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
