/*
 * Recolours a label through its palette as the mouse enters and leaves, and reports a click when
 * the left button is released over it.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setTextColor(resting_);
}

void LinkLabel::setColors(const QColor& resting, const QColor& hovered) {
    resting_ = resting;
    hovered_ = hovered;
    // New colours apply at once, even with the mouse already over the label.
    setTextColor(underMouse() ? hovered_ : resting_);
}

void LinkLabel::setTextColor(const QColor& color) {
    QPalette look = palette();
    look.setColor(QPalette::WindowText, color);
    setPalette(look);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    setTextColor(hovered_);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setTextColor(resting_);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
