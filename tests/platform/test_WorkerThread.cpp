/*
 * Checks a worker thread that takes queued entries one at a time, using a small worker over a
 * queue of ints. enqueue adds a value and wakes the thread; processNext takes the oldest value,
 * runs the test's onEntry hook and then records the value. Tests use the hook to hold the worker
 * at a chosen entry, to throw, or to call over to the UI thread, and read the record to find lost,
 * reordered or late entries. The hook is read without a lock, so it is set before the first
 * enqueue, which starts the thread.
 */
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EventPump.h"
#include "UiThread.h"
#include "WorkerThread.h"

namespace {

// A worker over a plain queue of numbers; it records what it processed.
class NumberWorker : public WorkerThread {
public:
    // The thread calls this class's overrides and uses its members, so it has to end before they
    // are destroyed; the base destructor would be too late.
    ~NumberWorker() override { stop(); }

    void enqueue(int value) {
        {
            std::lock_guard guard(queueLock_);
            queue_.push_back(value);
        }
        // Wakes only after the entry is in the queue and the lock is free, so the woken thread
        // finds the entry and need not wait for the lock.
        wake();
    }

    std::vector<int> processed() const {
        std::lock_guard guard(processedLock_);
        return processed_;
    }

    std::size_t processedCount() const {
        std::lock_guard guard(processedLock_);
        return processed_.size();
    }

    // Blocks until `count` entries are processed; false when that does not happen (a lost
    // wake-up) within a limit far above any normal run.
    bool waitForProcessed(std::size_t count) const {
        std::unique_lock guard(processedLock_);
        // The predicate is tested before the first wait, so entries recorded earlier count too,
        // and the result is its value when the wait ends.
        return processedChanged_.wait_for(guard, std::chrono::seconds(30),
                                          [&] { return processed_.size() >= count; });
    }

    std::function<void(int)> onEntry; // runs on the worker thread before recording

protected:
    bool hasWork() override {
        std::lock_guard guard(queueLock_);
        return !queue_.empty();
    }

    // Needs a non-empty queue, as front() on an empty one is undefined. Only the worker takes
    // entries out, so what hasWork saw is still there.
    void processNext() override {
        int value = 0;
        {
            std::lock_guard guard(queueLock_);
            value = queue_.front();
            // Taken out before the hook runs, so an entry whose hook throws is gone and not tried
            // again.
            queue_.pop_front();
        }
        // Called with neither lock held, so producers can go on queueing while a test holds the
        // worker here.
        if (onEntry)
            onEntry(value);
        {
            std::lock_guard guard(processedLock_);
            processed_.push_back(value);
        }
        processedChanged_.notify_all();
    }

public:
    using WorkerThread::runOnUiThreadAndWait;

private:
    std::mutex queueLock_; // guards queue_
    std::deque<int> queue_;
    // Mutable, like the condition variable, so the const readers can lock it and wait.
    mutable std::mutex processedLock_; // guards processed_
    mutable std::condition_variable processedChanged_;
    std::vector<int> processed_;
};

TEST(WorkerThread, StartsWithItsFirstEntry) {
    NumberWorker worker;
    EXPECT_FALSE(worker.isRunning());
    worker.enqueue(7);
    ASSERT_TRUE(worker.waitForProcessed(1));
    EXPECT_TRUE(worker.isRunning());
    EXPECT_EQ(worker.processed(), std::vector<int>{7});
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
}

TEST(WorkerThread, NoWakeUpIsLostWhenEachEntryFindsTheWorkerAsleep) {
    // Every round queues into an empty queue of a worker that is going to sleep or
    // asleep; a lost wake-up would leave the round's entry waiting forever.
    NumberWorker worker;
    constexpr int rounds = 20000;
    for (int i = 0; i < rounds; ++i) {
        worker.enqueue(i);
        ASSERT_TRUE(worker.waitForProcessed(static_cast<std::size_t>(i) + 1))
            << "lost wake-up at " << i;
    }
    const auto processed = worker.processed();
    for (int i = 0; i < rounds; ++i)
        ASSERT_EQ(processed[i], i);
}

TEST(WorkerThread, ManyProducersKeepEachProducersOrder) {
    NumberWorker worker;
    constexpr int producers = 4;
    constexpr int perProducer = 20000;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&worker, p] {
            // Each value carries its producer and position: with 20000 per producer, 45003 is
            // entry 5003 of producer 2.
            for (int i = 0; i < perProducer; ++i)
                worker.enqueue(p * perProducer + i);
        });
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(worker.waitForProcessed(producers * perProducer));

    std::vector<int> next(producers, 0);
    for (int value : worker.processed()) {
        const int producer = value / perProducer;
        ASSERT_EQ(value % perProducer, next[producer]) << "producer " << producer;
        ++next[producer];
    }
}

TEST(WorkerThread, EntriesQueuedWhileTheWorkerIsBusyAreAllTakenInOrder) {
    NumberWorker worker;
    std::mutex gateLock;
    std::condition_variable gateOpened;
    bool open = false;
    worker.onEntry = [&](int value) {
        if (value != 0)
            return;
        std::unique_lock guard(gateLock);
        // Waiting on `open` and not just on the signal covers the case that the gate opens before
        // the worker gets here.
        gateOpened.wait(guard, [&] { return open; });
    };
    worker.enqueue(0);
    for (int i = 1; i <= 10000; ++i)
        worker.enqueue(i);
    {
        std::lock_guard guard(gateLock);
        open = true;
    }
    gateOpened.notify_all();
    // 10001 because entry 0, which held the gate, is recorded as well.
    ASSERT_TRUE(worker.waitForProcessed(10001));
    const auto processed = worker.processed();
    for (int i = 0; i <= 10000; ++i)
        ASSERT_EQ(processed[i], i);
}

TEST(WorkerThread, StopEndsAWaitingWorkerAndLaterEntriesAreNotProcessed) {
    NumberWorker worker;
    worker.enqueue(1);
    ASSERT_TRUE(worker.waitForProcessed(1));
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    // Queued after the stop: the entry must neither be processed nor start the thread again.
    worker.enqueue(2);
    worker.stop(); // a second stop is harmless
    EXPECT_EQ(worker.processed(), std::vector<int>{1});
}

TEST(WorkerThread, StoppingAWorkerThatNeverGotAnEntryEndsIt) {
    NumberWorker worker;
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.isStopRequested());
    EXPECT_TRUE(worker.processed().empty());
}

TEST(WorkerThread, StopDropsWhatIsStillQueued) {
    NumberWorker worker;
    std::atomic<bool> inFirst{false};
    std::atomic<bool> release{false};
    worker.onEntry = [&](int value) {
        if (value == 0) {
            inFirst = true;
            while (!release)
                std::this_thread::yield();
        }
    };
    for (int i = 0; i < 100; ++i)
        worker.enqueue(i);
    // Entry 0 must be in progress before the stop, or the worker might end without processing
    // anything.
    while (!inFirst)
        std::this_thread::yield();
    // stop() waits for the entry in progress, which ends only when this thread sets `release`, so
    // it needs a thread of its own.
    std::thread stopper([&] { worker.stop(); });
    // Releasing before the stop is requested would let the worker go on to entry 1.
    while (!worker.isStopRequested())
        std::this_thread::yield();
    release = true;
    stopper.join();
    EXPECT_EQ(worker.processed(), std::vector<int>{0});
}

TEST(WorkerThread, AnExceptionDropsOnlyItsEntry) {
    NumberWorker worker;
    worker.onEntry = [](int value) {
        if (value == 2)
            throw std::runtime_error("bad entry");
    };
    for (int i = 1; i <= 3; ++i)
        worker.enqueue(i);
    // Two and not three: the hook throws for entry 2 before it is recorded. Seeing 3 recorded
    // shows that the thread outlived the exception.
    ASSERT_TRUE(worker.waitForProcessed(2));
    worker.stop();
    EXPECT_EQ(worker.processed(), (std::vector<int>{1, 3}));
}

TEST(WorkerThread, StopFromTheUiThreadDoesNotDeadlockAWorkerWaitingForIt) {
    NumberWorker worker;
    std::atomic<bool> handingOver{false};
    std::atomic<bool> uiWorkRan{false};
    std::atomic<int> handedOver{-1};
    worker.onEntry = [&](int) {
        handingOver = true;
        // Ends as 0 when the hand-over was given up and 1 when the work ran; -1 would mean that
        // the call never returned.
        handedOver = worker.runOnUiThreadAndWait([&] { uiWorkRan = true; }) ? 1 : 0;
    };
    worker.enqueue(1);
    while (!handingOver)
        std::this_thread::yield();
    worker.stop(); // the UI thread is here, not in its event loop
    EXPECT_EQ(handedOver.load(), 0);
    // Runs whatever might still be queued, so abandoned work that was left behind would show up in
    // uiWorkRan.
    QCoreApplication::processEvents();
    EXPECT_FALSE(uiWorkRan.load());
}

TEST(WorkerThread, UiWorkOfAWorkerRunsOnTheUiThread) {
    NumberWorker worker;
    std::atomic<bool> ranOnUi{false};
    worker.onEntry = [&](int) {
        worker.runOnUiThreadAndWait([&] { ranOnUi = UiThread::isCurrent(); });
    };
    worker.enqueue(1);
    // Pumps instead of calling waitForProcessed, which would block this thread while the worker
    // waits for it.
    ASSERT_TRUE(pumpEventsUntil([&] { return worker.processedCount() == 1; }));
    EXPECT_TRUE(ranOnUi.load());
}

TEST(WorkerThread, StressOfQueueingAndStopping) {
    // Producers keep queueing while the worker is stopped: no hang, no crash, and what was
    // processed is in each producer's order.
    for (int round = 0; round < 200; ++round) {
        NumberWorker worker;
        std::atomic<bool> stopProducing{false};
        std::vector<std::thread> producers;
        for (int p = 0; p < 3; ++p)
            producers.emplace_back([&, p] {
                // The limit of 100000 keeps the producers' value ranges apart, so dividing by it
                // below gives the producer back.
                for (int i = 0; !stopProducing && i < 100000; ++i)
                    worker.enqueue(p * 100000 + i);
            });
        // Varies the moment of the stop from 0 to 49 processed entries; at 0 the worker may not
        // even have started.
        while (worker.processedCount() < static_cast<std::size_t>(round % 50))
            std::this_thread::yield();
        // The producers are still running, so enqueue and wake are also called during and after
        // the stop.
        worker.stop();
        stopProducing = true;
        for (auto& producer : producers)
            producer.join();
        EXPECT_FALSE(worker.isRunning());
        // The stop may cut a producer's entries short at any point, but those processed must start
        // at 0 and have no gap.
        std::vector<int> next(3, 0);
        for (int value : worker.processed()) {
            const int producer = value / 100000;
            ASSERT_EQ(value % 100000, next[producer]);
            ++next[producer];
        }
    }
}

} // namespace
