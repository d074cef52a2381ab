#include "UiThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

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
// under the lock, so the k-th event finds the k-th entry. Work of a deleted context is
// emptied in place, not taken out, so that later work keeps its place among the window
// messages.
struct PostedEntry {
    std::function<void()> work;
    const QObject* context = nullptr;
};

struct PostedQueue {
    std::mutex lock;
    std::deque<PostedEntry> entries;
    std::unique_ptr<QObject> receiver; // lives on the UI thread
    // Contexts whose deletion empties their entries; each is watched from its first post.
    std::unordered_set<const QObject*> watched;
};

// Never destroyed: a context may be deleted during the program's exit, after this
// library's statics are gone.
PostedQueue& posted() {
    static auto* queue = new PostedQueue;
    return *queue;
}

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
    std::deque<PostedEntry> dropped;
    std::unique_ptr<QObject> receiver;
    {
        PostedQueue& queue = posted();
        std::lock_guard guard(queue.lock);
        receiver = std::move(queue.receiver);
        dropped.swap(queue.entries);
    }
    // Released outside the lock: a work's captures may post again as they go.
}

QObject* postedWorkReceiverLocked(PostedQueue& queue, QCoreApplication* app) {
    if (!queue.receiver) {
        queue.receiver = std::make_unique<PostedWorkReceiver>();
        queue.receiver->moveToThread(app->thread());
        qAddPostRoutine(deletePostedWorkReceiver);
    }
    return queue.receiver.get();
}

void enqueue(QCoreApplication* app, PostedEntry entry) {
    PostedQueue& queue = posted();
    std::lock_guard guard(queue.lock);
    queue.entries.push_back(std::move(entry));
    auto event = std::make_unique<QEvent>(PostedWorkReceiver::eventType());
    sanitizerRelease(event.get());
    postToQtQueue(postedWorkReceiverLocked(queue, app), event.release());
}

// Runs while the context is being deleted, on its thread. The work is released here, as
// Qt drops the events of a deleted object: its code may belong to a library that is
// unloaded right after its windows are gone.
void dropWorkOf(const QObject* context) {
    std::vector<std::function<void()>> dropped;
    {
        PostedQueue& queue = posted();
        std::lock_guard guard(queue.lock);
        queue.watched.erase(context);
        for (PostedEntry& entry : queue.entries)
            if (entry.context == context) {
                dropped.push_back(std::move(entry.work));
                entry.work = nullptr;
                entry.context = nullptr;
            }
    }
    // Released here, outside the lock.
}

void watch(QObject* context) {
    PostedQueue& queue = posted();
    {
        std::lock_guard guard(queue.lock);
        if (!queue.watched.insert(context).second)
            return;
    }
    // Outside the lock: the deletion's handler takes it, under Qt's own locks.
    QObject::connect(context, &QObject::destroyed, [context] { dropWorkOf(context); });
}

void runNextPosted() {
    std::function<void()> work;
    {
        PostedQueue& queue = posted();
        std::lock_guard guard(queue.lock);
        if (queue.entries.empty())
            return;
        work = std::move(queue.entries.front().work);
        queue.entries.pop_front();
    }
    if (work)
        work();
}

} // namespace

namespace {

// The sanitizer's stacks hold a function of ours only where it calls another of ours:
// Qt is called one level below the function tsan.supp names.
[[gnu::noinline]] void postEventNow(QObject* receiver, QEvent* event) {
    QCoreApplication::postEvent(receiver, event);
}

} // namespace

[[gnu::noinline]] void postToQtQueue(QObject* receiver, QEvent* event) {
    postEventNow(receiver, event);
}

bool UiThread::isCurrent() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void UiThread::post(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !work)
        return;
    enqueue(app, {std::move(work), nullptr});
}

void UiThread::post(QObject* context, std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || context == nullptr || !work)
        return;
    watch(context);
    enqueue(app, {std::move(work), context});
}

void UiThread::runOrPost(QObject* context, std::function<void()> work) {
    if (context == nullptr || !work)
        return;
    if (isCurrent())
        work();
    else
        post(context, std::move(work));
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
