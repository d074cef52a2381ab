/*
 * Carries a message number and two parameters through Qt's event queue, under an event type
 * registered once on first use. The constructor marks a release on the event's address, and from()
 * and the getters mark the acquire on that same address, which is how the two threads' accesses
 * are paired.
 */
#include "WindowMessageEvent.h"

#include "SanitizerHandover.h"

WindowMessageEvent::WindowMessageEvent(unsigned message, qintptr wParam, qintptr lParam)
    : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam) {
    // The event is queued to the UI thread right after this.
    sanitizerRelease(this);
}

unsigned WindowMessageEvent::message() const {
    sanitizerAcquire(this);
    return message_;
}

qintptr WindowMessageEvent::wParam() const {
    sanitizerAcquire(this);
    return wParam_;
}

qintptr WindowMessageEvent::lParam() const {
    sanitizerAcquire(this);
    return lParam_;
}

QEvent::Type WindowMessageEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

const WindowMessageEvent* WindowMessageEvent::from(const QEvent* event) {
    sanitizerAcquire(event);
    // The type check is what makes the static_cast below valid.
    if (event == nullptr || event->type() != eventType())
        return nullptr;
    return static_cast<const WindowMessageEvent*>(event);
}

WindowMessageEvent* WindowMessageEvent::from(QEvent* event) {
    return const_cast<WindowMessageEvent*>(from(static_cast<const QEvent*>(event)));
}
