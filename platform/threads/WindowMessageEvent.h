#pragma once

#include <QEvent>
#include <QtGlobal>

// A numbered window message with its two parameters, carried as a Qt event so that
// it is delivered on the receiver's (UI) thread in posting order.
class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(unsigned message, qintptr wParam, qintptr lParam);

    static QEvent::Type eventType();
    // The message when the event is one, else nullptr. Receivers test events with this
    // (not with type()), which also tells the thread sanitizer about the hand-over.
    static const WindowMessageEvent* from(const QEvent* event);
    static WindowMessageEvent* from(QEvent* event);

    unsigned message() const;
    qintptr wParam() const;
    qintptr lParam() const;

    // The receiver's answer to a sent (not posted) message.
    qintptr result() const { return result_; }
    void setResult(qintptr result) { result_ = result; }

private:
    unsigned message_;
    qintptr wParam_;
    qintptr lParam_;
    qintptr result_ = 0;
};
