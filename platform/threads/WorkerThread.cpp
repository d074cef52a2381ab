/*
 * Runs a derived class's entries one by one on a thread that starts on demand. wake() leaves a
 * flag that run() consumes before it looks at the queue again, and the stop source ends both the
 * sleep and a hand-over the UI thread has not yet taken.
 */
#include "WorkerThread.h"

#include "UiThread.h"

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
    // The derived part is gone here, so a thread that never ran must not start now.
    {
        std::lock_guard guard(threadLock_);
        finishing_ = true;
        stopSource_.request_stop();
    }
    std::lock_guard guard(joinLock_);
    if (!thread_.joinable())
        return;
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void WorkerThread::wake() {
    {
        std::lock_guard guard(threadLock_);
        if (!started_ && !finishing_)
            startLocked();
    }
    {
        std::lock_guard guard(wakeLock_);
        // The flag outlasts the signal: if an entry arrives after hasWork() said false but before
        // the wait begins, the wait finds it set and returns at once.
        wakePending_ = true;
    }
    wakeSignal_.notify_one();
}

void WorkerThread::stop() {
    {
        std::lock_guard guard(threadLock_);
        if (!started_ && !finishing_)
            startLocked();
        // From here on neither wake() nor a second stop() can start a thread.
        finishing_ = true;
        stopSource_.request_stop();
    }
    std::lock_guard guard(joinLock_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void WorkerThread::startLocked() {
    started_ = true;
    // Set before the thread exists, so it cannot overwrite the false that run() stores at its end.
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this, stop = stopSource_.get_token()] { run(stop); });
}

bool WorkerThread::runOnUiThreadAndWait(const std::function<void()>& work) {
    return UiThread::runAndWait(work, stopSource_.get_token());
}

void WorkerThread::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        if (hasWork()) {
            try {
                processNext();
            } catch (...) {
                // One bad entry must not end the worker.
            }
            // Back to the stop check after each entry, which is why a stop leaves the rest queued.
            continue;
        }
        std::unique_lock guard(wakeLock_);
        wakeSignal_.wait(guard, stop, [this] { return wakePending_; });
        wakePending_ = false;
    }
    running_.store(false, std::memory_order_release);
}
