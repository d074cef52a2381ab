#include "UiThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QThread>

#include "SanitizerHandover.h"

namespace {

// One synchronous hand-over. The waiter and the UI thread agree on who owns the work
// through `state`, so that an abandoned hand-over never runs late.
struct Handover {
    enum class State { Pending, Running, Done, Abandoned };

    std::mutex stateLock;
    std::condition_variable_any stateChanged;
    State state = State::Pending;
    // The caller's own, never a copy: a copy left in the queue by an abandoned hand-over
    // would be destroyed later by code that may be gone by then (an unloaded plug-in's).
    const std::function<void()>* work = nullptr;
    std::exception_ptr error;
};

// Posted work waits here rather than inside a Qt event: it then passes through a lock
// that every tool can see. Each posted event takes exactly one entry; both are queued
// under the lock, so the k-th event finds the k-th entry.
std::mutex postedWorkLock;
std::deque<std::function<void()>> postedWork;
std::unique_ptr<QObject> postedWorkReceiver; // lives on the UI thread; guarded by postedWorkLock

void runNextPosted();

class PostedWorkReceiver : public QObject {
public:
    static QEvent::Type eventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    bool event(QEvent* event) override {
        sanitizerAcquire(event);
        if (event->type() != eventType())
            return QObject::event(event);
        runNextPosted();
        return true;
    }
};

// The receiver goes with the application object, on the UI thread.
void deletePostedWorkReceiver() {
    std::lock_guard guard(postedWorkLock);
    postedWorkReceiver.reset();
    postedWork.clear();
}

QObject* postedWorkReceiverLocked(QCoreApplication* app) {
    if (!postedWorkReceiver) {
        postedWorkReceiver = std::make_unique<PostedWorkReceiver>();
        postedWorkReceiver->moveToThread(app->thread());
        qAddPostRoutine(deletePostedWorkReceiver);
    }
    return postedWorkReceiver.get();
}

void runNextPosted() {
    std::function<void()> work;
    {
        std::lock_guard guard(postedWorkLock);
        if (postedWork.empty())
            return;
        work = std::move(postedWork.front());
        postedWork.pop_front();
    }
    work();
}

} // namespace

bool UiThread::isCurrent() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void UiThread::post(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !work)
        return;
    std::lock_guard guard(postedWorkLock);
    postedWork.push_back(std::move(work));
    auto event = std::make_unique<QEvent>(PostedWorkReceiver::eventType());
    sanitizerRelease(event.get());
    QCoreApplication::postEvent(postedWorkReceiverLocked(app), event.release());
}

bool UiThread::runAndWait(const std::function<void()>& work, std::stop_token stop) {
    if (!work)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        work();
        return true;
    }

    auto handover = std::make_shared<Handover>();
    handover->work = &work;
    // The posted call holds its own reference: the waiter may have given up and returned.
    post([handover] {
        const std::function<void()>* work = nullptr;
        {
            std::lock_guard guard(handover->stateLock);
            if (handover->state != Handover::State::Pending)
                return;
            handover->state = Handover::State::Running;
            work = handover->work;
        }
        try {
            (*work)();
        } catch (...) {
            handover->error = std::current_exception();
        }
        {
            std::lock_guard guard(handover->stateLock);
            handover->state = Handover::State::Done;
        }
        handover->stateChanged.notify_all();
    });

    std::unique_lock guard(handover->stateLock);
    handover->stateChanged.wait(guard, stop,
                                [&] { return handover->state == Handover::State::Done; });
    if (handover->state == Handover::State::Pending) {
        handover->state = Handover::State::Abandoned;
        handover->work = nullptr;
        return false;
    }
    // Work that had already started is waited for: it may use the caller's buffers.
    handover->stateChanged.wait(guard, [&] { return handover->state == Handover::State::Done; });
    // Taken out, so the exception never outlives the caller in the posted call.
    if (std::exception_ptr error = std::exchange(handover->error, nullptr))
        std::rethrow_exception(error);
    return true;
}
