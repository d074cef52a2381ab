/*
 * Turns a QLabel into a link that the mouse and the keyboard can both follow. event() watches the
 * pointer and the focus come and go and has showState pick the colour, the two input handlers emit
 * clicked(), and paintEvent adds a focus frame over what the base class has drawn.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame around the text.
    setMargin(2);
    showState();
}

void LinkLabel::setColors(const QColor& resting, const QColor& hovered) {
    resting_ = resting;
    hovered_ = hovered;
    showState();
}

void LinkLabel::showState() {
    // setPalette sends a palette change back through event(), which doesn't answer that type, so
    // this doesn't loop.
    QPalette look = palette();
    look.setColor(QPalette::WindowText, underMouse() || hasFocus() ? hovered_ : resting_);
    setPalette(look);
}

bool LinkLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        showState();
        break;
    default:
        break;
    }
    return handled;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside is dropped, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is masked out because the keypad's Enter carries it; with Shift, Ctrl or Alt
    // the key goes on to QLabel.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // A held key is accepted but follows the link once.
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's frame, drawn whichever way the keys came here, around the text.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    const QRect text = fontMetrics()
                           .boundingRect(contentsRect(), int(alignment()), this->text())
                           .adjusted(-2, -1, 2, 1);
    frame.rect = text.intersected(rect());
    frame.backgroundColor = palette().color(QPalette::Window);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}
