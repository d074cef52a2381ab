/*
 * These tests feed a queue worker from one or more threads and check what reaches its ProcessHead
 * override. RecordingWorker copies each entry it is given into a list, and a test waits for a
 * count before it compares that list. One lock guards the gate that can hold the worker back,
 * another the recorded list, so holding the worker never blocks a reader. The fixture fixes the
 * clock, which makes the time stamp of an entry predictable.
 */
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClockService.h"
#include "ManualClock.h"
#include "TBaseProessThread.h"

namespace {

// Records every entry it takes; can be held at its first entry so that producers fill
// the ring behind it.
class RecordingWorker final : public TBaseProessThread {
public:
    // An owned copy of one queue node, so a test can look at it after the worker has moved on.
    // dataNull is kept apart because a null pointer and an empty buffer both give empty bytes.
    struct Taken {
        std::string bytes;
        QueueKind kind;
        int functionNo;
        int returnCode;
        std::string time;
        bool dataNull;
    };

    // The worker must be stopped here and not in the base destructor: by then the locks, the list
    // and this ProcessHead would already be gone while the thread might still use them. Tests that
    // stop the worker themselves cause a second stop, which has to be harmless.
    ~RecordingWorker() override { stop(); }

    void hold() {
        std::lock_guard guard(gateLock_);
        held_ = true;
    }
    // The inner block gives up the lock before the notification, so the woken worker can take it
    // at once.
    void release() {
        {
            std::lock_guard guard(gateLock_);
            held_ = false;
        }
        gate_.notify_all();
    }
    // Waits without a time limit, so the count must be one the enqueued entries can reach; entries
    // that throw are not recorded and do not count.
    void waitForCount(std::size_t count) {
        std::unique_lock guard(takenLock_);
        takenChanged_.wait(guard, [&] { return taken_.size() >= count; });
    }
    std::vector<Taken> taken() {
        std::lock_guard guard(takenLock_);
        return taken_;
    }

protected:
    // Waits at the gate first, then either throws or records. The gate lock is given up before the
    // list lock is taken, so the two are never held together.
    void ProcessHead(const TQueueNode& node) override {
        {
            std::unique_lock guard(gateLock_);
            gate_.wait(guard, [&] { return !held_; });
        }
        // The length is tested first because an entry of zero bytes may have no data to look at.
        if (node.length > 0 && node.data[0] == '!')
            throw std::runtime_error("bad entry");
        std::lock_guard guard(takenLock_);
        // The bytes are taken by length and not up to a NUL. Null data is replaced by an empty
        // literal, since a string must not be built from a null pointer.
        taken_.push_back({std::string(node.data.get() ? node.data.get() : "",
                                      static_cast<std::size_t>(node.length)),
                          node.kind, node.functionNo, node.returnCode, node.time,
                          node.data == nullptr});
        takenChanged_.notify_all();
    }

private:
    std::mutex gateLock_; // guards held_
    std::condition_variable gate_;
    bool held_ = false;
    std::mutex takenLock_; // guards taken_
    std::condition_variable takenChanged_;
    std::vector<Taken> taken_;
};

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<ManualClock>();
        clock->setNow(QDateTime(QDate(2026, 1, 13), QTime(9, 5, 7, 42)));
        // The clock service is shared by the whole process, so the former one is kept and put back
        // in TearDown. The workers are locals of the test bodies and are gone before that happens.
        previous_ = ClockService::replace(std::move(clock));
    }
    void TearDown() override { ClockService::replace(std::move(previous_)); }
    std::unique_ptr<ClockService> previous_;
};

using TBaseProessThreadTest = ClockFixture;

TEST_F(TBaseProessThreadTest, EntryIsACopyWithItsStampAndNumbers) {
    RecordingWorker worker;
    char buffer[] = "abc";
    ASSERT_TRUE(worker.EnqueueEntry(buffer, 3, QueueKind::Answer, 1004, -7));
    buffer[0] = 'X'; // the caller keeps its buffer; the queue owns its copy
    worker.waitForCount(1);
    const auto taken = worker.taken();
    EXPECT_EQ(taken[0].bytes, "abc");
    EXPECT_EQ(taken[0].kind, QueueKind::Answer);
    EXPECT_EQ(taken[0].functionNo, 1004);
    EXPECT_EQ(taken[0].returnCode, -7);
    EXPECT_EQ(taken[0].time, "09:05:07 042 ->");
}

TEST_F(TBaseProessThreadTest, ZeroBytesIntoAFreshSlotLeaveItsDataNull) {
    RecordingWorker worker;
    // Null bytes with length 0 are a valid entry that does reach the worker, unlike null bytes
    // with a positive length, which are refused.
    ASSERT_TRUE(worker.Enqueue(nullptr, 0, QueueKind::LogText));
    worker.waitForCount(1);
    EXPECT_TRUE(worker.taken()[0].dataNull);
    EXPECT_EQ(worker.taken()[0].bytes, "");
}

TEST_F(TBaseProessThreadTest, RefusesANegativeLengthOrMissingBytes) {
    RecordingWorker worker;
    EXPECT_FALSE(worker.Enqueue("x", -1, QueueKind::LogText));
    EXPECT_FALSE(worker.Enqueue(nullptr, 4, QueueKind::LogText));
    EXPECT_TRUE(worker.IsQueueEmpty());
}

TEST_F(TBaseProessThreadTest,
       TenThousandEntriesBehindABlockedWorkerComeInOrderAndTheRingKeepsItsSize) {
    RecordingWorker worker;
    // The gate closes before the first entry, so the worker stops at "first" and the 10000 others
    // pile up behind it.
    worker.hold();
    ASSERT_TRUE(worker.Enqueue("first", 5, QueueKind::LogText));
    for (int i = 0; i < 10000; ++i) {
        const std::string text = std::to_string(i);
        ASSERT_TRUE(worker.Enqueue(text.data(), static_cast<int>(text.size()), QueueKind::LogText));
    }
    const int grown = worker.SlotCount();
    // The 10000 numbers and "first", which the worker has not finished, all need a slot.
    EXPECT_GE(grown, 10001);
    worker.release();
    worker.waitForCount(10001);
    const auto taken = worker.taken();
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(taken[static_cast<std::size_t>(i) + 1].bytes, std::to_string(i));
    // Draining the queue does not shrink the ring, and one more entry reuses a slot instead of
    // adding one.
    EXPECT_EQ(worker.SlotCount(), grown);
    EXPECT_TRUE(worker.Enqueue("again", 5, QueueKind::LogText));
    worker.waitForCount(10002);
    EXPECT_EQ(worker.SlotCount(), grown);
}

TEST_F(TBaseProessThreadTest, AnEntryThatThrowsIsDroppedAndTheNextIsTaken) {
    RecordingWorker worker;
    worker.Enqueue("!bad", 4, QueueKind::LogText);
    worker.Enqueue("good", 4, QueueKind::LogText);
    // One record is enough to wait for: "!bad" throws before it is recorded, so the first record
    // is "good", which also shows that the thread survived the exception.
    worker.waitForCount(1);
    EXPECT_EQ(worker.taken()[0].bytes, "good");
}

TEST_F(TBaseProessThreadTest, StoppingAWorkerThatNeverHadAnEntryEndsIt) {
    RecordingWorker worker;
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.taken().empty());
}

TEST_F(TBaseProessThreadTest, EntriesStillQueuedAtStopAreDropped) {
    RecordingWorker worker;
    worker.hold();
    worker.Enqueue("a", 1, QueueKind::LogText);
    worker.Enqueue("b", 1, QueueKind::LogText);
    // The worker may be waiting at the closed gate, and stop() cannot finish while it does. This
    // thread opens the gate only after the stop has been requested, so "b" is still queued when
    // the worker sees the request.
    std::thread releaser([&] {
        while (!worker.isStopRequested())
            std::this_thread::yield();
        worker.release();
    });
    worker.stop();
    releaser.join();
    // "a" may or may not have been taken before the stop, so both none and one are right; "b" must
    // not appear.
    EXPECT_LE(worker.taken().size(), 1u);
}

TEST_F(TBaseProessThreadTest, ManyProducersLoseNoEntryAndKeepEachProducersOrder) {
    RecordingWorker worker;
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&worker, p] {
            for (int i = 0; i < perProducer; ++i) {
                const std::string text = std::to_string(p) + ":" + std::to_string(i);
                worker.Enqueue(text.data(), static_cast<int>(text.size()), QueueKind::Quote);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    worker.waitForCount(producers * perProducer);
    // next[p] is the number expected next from producer p. Entries of different producers may mix
    // freely, but those of one producer must count up without a gap.
    std::vector<int> next(producers, 0);
    for (const auto& entry : worker.taken()) {
        const auto colon = entry.bytes.find(':');
        const int p = std::stoi(entry.bytes.substr(0, colon));
        // For "2:17" the 17 must equal next[2], which then becomes 18. The macro evaluates its
        // arguments once, so the increment happens once per entry.
        ASSERT_EQ(std::stoi(entry.bytes.substr(colon + 1)), next[p]++);
    }
    for (int p = 0; p < producers; ++p)
        EXPECT_EQ(next[p], perProducer);
}

} // namespace
