#include "TMoveLabel.h"

#include <QFont>
#include <QPalette>

TMoveLabel::TMoveLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);
    setAutoFillBackground(false);
    move(100, 4);
    connect(&timer_, &QTimer::timeout, this, &TMoveLabel::scrollTick);
}

void TMoveLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(caption);
    adjustSize();
}

void TMoveLabel::Start() {
    timer_.setInterval(Interval);
    timer_.start();
}

void TMoveLabel::scrollTick() {
    if (text() != caption_)
        setText(caption_);
    int left = x() - 1;
    if (left <= -width())
        left = parentWidget() ? parentWidget()->width() : 0;
    move(left, y());
}
