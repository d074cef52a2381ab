/*
 * Gives windows numeric handles and delivers numbered messages to them, queued or at once.
 * handleOf() fills two maps, one for each direction, under one lock; the window's destroyed signal
 * clears both, so a handle that outlives its window finds nothing. post() queues an event, while
 * send() runs on the UI thread and brings back the result set on the event. At the window, an
 * event filter installed by setReceiver() sees the message first.
 */
#include "WindowMessages.h"

#include <mutex>
#include <unordered_map>

#include <QCoreApplication>

#include "SanitizerHandover.h"
#include "UiThread.h"
#include "WindowMessageEvent.h"

namespace {

std::mutex windowRegistryLock;
std::unordered_map<WindowHandle, QObject*> windowsByHandle;
std::unordered_map<const QObject*, WindowHandle> handlesByWindow;
// Raised before use, so the first handle is 1 and 0 stays free to mean none.
WindowHandle lastHandle = 0;

class WindowMessageFilter : public QObject {
public:
    WindowMessageFilter(QObject* window, WindowMessages::Receiver receiver)
        : QObject(window), receiver_(std::move(receiver)) {
        setObjectName(QStringLiteral("WindowMessageFilter"));
        window->installEventFilter(this);
    }

    void setReceiver(WindowMessages::Receiver receiver) { receiver_ = std::move(receiver); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        WindowMessageEvent* message = WindowMessageEvent::from(event);
        // False lets the event go on to the window itself, as happens for other events and while
        // the receiver is empty.
        if (message == nullptr || watched != parent() || !receiver_)
            return false;
        return receiver_(*message);
    }

private:
    WindowMessages::Receiver receiver_;
};

QObject* windowOfLocked(WindowHandle window) {
    auto found = windowsByHandle.find(window);
    return found == windowsByHandle.end() ? nullptr : found->second;
}

qintptr sendNow(QObject* window, unsigned message, qintptr wParam, qintptr lParam) {
    // The event can live on the stack because sendEvent() delivers before it returns and takes no
    // ownership. The result stays 0 unless someone calls setResult().
    WindowMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(window, &event);
    return event.result();
}

} // namespace

WindowHandle WindowMessages::handleOf(QObject* window) {
    if (window == nullptr)
        return 0;
    WindowHandle handle = 0;
    {
        std::lock_guard guard(windowRegistryLock);
        auto found = handlesByWindow.find(window);
        // A known window returns here, before the connect below, so repeated calls add no further
        // cleanup connections.
        if (found != handlesByWindow.end())
            return found->second;
        handle = ++lastHandle;
        windowsByHandle.emplace(handle, window);
        handlesByWindow.emplace(window, handle);
    }
    // Emitted inside the window's destructor, before its queued events are discarded.
    QObject::connect(window, &QObject::destroyed, [handle](QObject* gone) {
        std::lock_guard guard(windowRegistryLock);
        windowsByHandle.erase(handle);
        handlesByWindow.erase(gone);
    });
    return handle;
}

bool WindowMessages::exists(WindowHandle window) {
    std::lock_guard guard(windowRegistryLock);
    return windowOfLocked(window) != nullptr;
}

bool WindowMessages::post(WindowHandle window, unsigned message, qintptr wParam, qintptr lParam) {
    // Posting under the lock: the window cannot be unregistered (destroyed) in between.
    std::lock_guard guard(windowRegistryLock);
    QObject* target = windowOfLocked(window);
    if (target == nullptr)
        return false;
    // Qt's queue owns the event from here on and deletes it.
    postToQtQueue(target, new WindowMessageEvent(message, wParam, lParam));
    return true;
}

bool WindowMessages::post(QObject* window, unsigned message, qintptr wParam, qintptr lParam) {
    if (window == nullptr)
        return false;
    postToQtQueue(window, new WindowMessageEvent(message, wParam, lParam));
    return true;
}

qintptr WindowMessages::send(WindowHandle window, unsigned message, qintptr wParam,
                             qintptr lParam) {
    qintptr result = 0;
    UiThread::runAndWait([&] {
        QObject* target = nullptr;
        {
            // Held for the lookup only: a receiver may call post() or handleOf() during delivery,
            // and they take this same non-recursive lock.
            std::lock_guard guard(windowRegistryLock);
            target = windowOfLocked(window);
        }
        if (target != nullptr)
            result = sendNow(target, message, wParam, lParam);
    });
    return result;
}

void WindowMessages::setReceiver(QObject* window, Receiver receiver) {
    if (window == nullptr)
        return;
    // WindowMessageFilter has no Q_OBJECT, so the object name, not the class, tells the filter
    // from the other children. It must match the name set in the constructor.
    auto* existing = window->findChild<WindowMessageFilter*>(QStringLiteral("WindowMessageFilter"),
                                                             Qt::FindDirectChildrenOnly);
    if (existing != nullptr)
        existing->setReceiver(std::move(receiver));
    else
        new WindowMessageFilter(window, std::move(receiver));
}
