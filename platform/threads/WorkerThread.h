#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// Base of the queue-driven workers: a thread that sleeps while its queue is empty and
// wakes when work is queued or a stop is asked. The derived class owns the queue and
// says whether it holds work; the base only guarantees that no wake-up is lost: an
// entry queued while the worker decides to sleep is taken without a later wake-up.
//
// The thread starts with the first wake-up (or with stop(), which then lets it see the
// stop request and end). A derived class must call stop() in its own destructor, before
// its queue goes away.
class WorkerThread {
public:
    WorkerThread();
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Any thread, after the work was queued. Starts the thread the first time.
    void wake();

    // Tells the worker to stop, wakes it and waits until its thread has ended. Work still
    // queued is not processed. Not to be called from the worker's own thread.
    void stop();

    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    bool isStopRequested() const { return stopSource_.stop_requested(); }

protected:
    // Worker thread: whether an entry is waiting. Must be safe against concurrent producers.
    virtual bool hasWork() = 0;
    // Worker thread: takes and handles one entry. An exception drops that entry only.
    virtual void processNext() = 0;

    // For processNext(): runs the work on the UI thread and waits for it; false (the work
    // not run) when a stop came first, so stop() from the UI thread never deadlocks.
    bool runOnUiThreadAndWait(const std::function<void()>& work);

private:
    void startLocked();
    void run(std::stop_token stop);

    std::stop_source stopSource_;
    std::mutex threadLock_; // guards thread_ creation and the started/finishing flags
    bool started_ = false;
    bool finishing_ = false;
    std::thread thread_;
    std::mutex joinLock_; // one joiner at a time; wake() never takes it

    std::mutex wakeLock_; // guards wakePending_
    std::condition_variable_any wakeSignal_;
    bool wakePending_ = false;

    std::atomic<bool> running_{false};
};
