/*
 * Scrolls a line of text by moving the whole label one pixel left on each timer tick. Start and
 * Stop set started_, which records the wish to run, while the show and hide events switch the
 * timer itself, so hiding the label does not lose the running state. Painting copies a cached
 * picture, which is rebuilt when size, pixel ratio or text differ or after changeEvent has thrown
 * it away.
 */
#include "TMoveLabel.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

TMoveLabel::TMoveLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);
    // Filled with the ground it stands on, so that it is opaque: a step of one pixel is
    // then copied on screen, where a transparent line repaints itself and every panel
    // beneath it.
    setAutoFillBackground(true);
    move(100, 4);
    connect(&timer_, &QTimer::timeout, this, &TMoveLabel::scrollTick);
}

void TMoveLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(caption);
    adjustSize();
}

void TMoveLabel::Start() {
    // Interval is read only here, so a change to it takes effect at the next Start.
    timer_.setInterval(Interval);
    started_ = true;
    if (isVisible())
        timer_.start();
}

void TMoveLabel::Stop() {
    started_ = false;
    timer_.stop();
}

void TMoveLabel::scrollTick() {
    // Text set directly through setText lasts until the next tick, which puts the caption back.
    if (text() != caption_)
        setText(caption_);
    int left = x() - 1;
    // The label has left the parent entirely once its x reaches minus its width: 80 pixels wide,
    // it steps from -79 to -80 and is placed at the parent's right edge instead.
    if (left <= -width())
        left = parentWidget() ? parentWidget()->width() : 0;
    move(left, y());
}

void TMoveLabel::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The picture is kept in device pixels so that it stays sharp on scaled screens: a 200 by 16
    // label at ratio 1.5 needs 300 by 24.
    const QSize pixels = size() * ratio;
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio || drawnText_ != text()) {
        drawn_ = QPixmap(pixels);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        drawnText_ = text();
        // As the label draws a plain text, without the ground it stands on.
        QPainter painter(&drawn_);
        painter.setFont(font());
        QStyleOption option;
        option.initFrom(this);
        const int margin = this->margin();
        const QRect area = contentsRect().adjusted(margin, margin, -margin, -margin);
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                          (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight
                                                                : Qt::TextForceRightToLeft);
        style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), drawnText_,
                              foregroundRole());
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.drawPixmap(0, 0, drawn_);
}

void TMoveLabel::showEvent(QShowEvent* event) {
    if (started_)
        timer_.start();
    QLabel::showEvent(event);
}

void TMoveLabel::hideEvent(QHideEvent* event) {
    // Steps nobody sees would only wake the program.
    timer_.stop();
    QLabel::hideEvent(event);
}

void TMoveLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        // paintEvent does not compare font, palette, style, enabled state or direction, so the
        // picture is dropped here; its null size then forces a redraw at the next paint.
        drawn_ = QPixmap();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
