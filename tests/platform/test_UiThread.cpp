#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include <QThread>
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "UiThread.h"

namespace {

TEST(UiThread, RunAndWaitRunsOnTheUiThreadAndReturnsAfterIt) {
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    bool ranOnUi = false;
    std::thread caller([&] {
        EXPECT_FALSE(UiThread::isCurrent());
        const bool result = UiThread::runAndWait([&] {
            ranOnUi = UiThread::isCurrent();
            ran = true;
        });
        EXPECT_TRUE(result);
        EXPECT_TRUE(ran.load()) << "returned before the work ran";
        returned = true;
    });
    ASSERT_TRUE(processEventsUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_TRUE(ranOnUi);
}

TEST(UiThread, OnTheUiThreadTheWorkRunsAtOnce) {
    bool ran = false;
    EXPECT_TRUE(UiThread::runAndWait([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(UiThread, StopBeforeTheUiThreadTookTheWorkCancelsIt) {
    std::stop_source stop;
    std::atomic<bool> ran{false};
    std::atomic<int> result{-1};
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    std::thread caller([&, captured = std::move(captured)]() mutable {
        std::function<void()> work = [&ran, held = std::move(captured)] { ran = true; };
        result = UiThread::runAndWait(work, stop.get_token()) ? 1 : 0;
    });
    // The UI thread does not process events here, as when it is busy stopping workers.
    stop.request_stop();
    caller.join();
    EXPECT_EQ(result.load(), 0);
    // Nothing of the work stays queued once the caller is back: its code may be in a
    // plug-in that is unloaded next, before the queue is run.
    EXPECT_TRUE(watch.expired()) << "the abandoned work is still held by the queue";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran.load()) << "cancelled work must never run late";
}

TEST(UiThread, ExceptionOfTheWorkReachesTheCaller) {
    std::atomic<bool> done{false};
    bool caught = false;
    std::thread caller([&] {
        try {
            UiThread::runAndWait([] { throw std::runtime_error("bad entry"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        done = true;
    });
    ASSERT_TRUE(processEventsUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_TRUE(caught);
}

TEST(UiThread, PostedWorkRunsLaterInOrder) {
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
        UiThread::post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 10; }));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order[i], i);
}

} // namespace
