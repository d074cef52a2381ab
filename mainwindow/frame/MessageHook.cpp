/*
 * Filters the application's events to time the automatic lock and to tell the main window of mouse
 * moves and left-button releases. Input restarts the idle count in the filter, while IdleTick
 * raises it and asks the host to lock once it reaches the limit. Mouse events are checked by
 * SeenBefore, so one physical event is posted once.
 */
#include "MessageHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "SanitizerHandover.h"

MessageHook::MessageHook(IMessageHookHost& host, QObject* parent) : QObject(parent), host_(host) {
    setObjectName(QStringLiteral("MessageHook"));
    QCoreApplication::instance()->installEventFilter(this);
}

MessageHook::~MessageHook() {
    // The application object may already be gone when the hook is destroyed.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

void MessageHook::IdleTick(int autoLockSeconds) {
    ++idleCount_;
    // With 60 seconds the lock comes at the 300th tick in a row without counted input, 60 * 5.
    if (idleCount_ >= autoLockSeconds * TicksPerSecond) {
        idleCount_ = 0;
        host_.AutoLockScreen();
    }
}

bool MessageHook::SeenBefore(const QEvent* event) {
    const auto* input = static_cast<const QSinglePointEvent*>(event);
    // Global position, since the local one differs between the widgets the same event reaches.
    const bool seen = event->type() == lastType_ && input->timestamp() == lastTimestamp_ &&
                      input->globalPosition() == lastPosition_;
    lastType_ = event->type();
    lastTimestamp_ = input->timestamp();
    lastPosition_ = input->globalPosition();
    return seen;
}

bool MessageHook::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    // Every event passes here before its receiver, also those other threads posted.
    sanitizerAcquire(event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A plain key-down does not count; the character it types and Alt keys do.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->text().isEmpty() || key->modifiers().testFlag(Qt::AltModifier))
            idleCount_ = 0;
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        idleCount_ = 0;
        break;
    case QEvent::MouseButtonRelease:
        idleCount_ = 0;
        // The button is tested first, so releases of other buttons leave the remembered event
        // alone.
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
            !SeenBefore(event))
            WindowMessages::post(host_.MainWindowHandle(), MsgLeftButtonUp, host_.MessageTag(), 0);
        break;
    case QEvent::MouseMove:
        if (!SeenBefore(event))
            WindowMessages::post(host_.MainWindowHandle(), MsgMouseMove, host_.MessageTag(), 0);
        break;
    default:
        break;
    }
    return false;
}
