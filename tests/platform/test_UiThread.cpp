/*
 * Checks how work reaches the UI thread: waited for, queued, or tied to a context object whose
 * deletion drops it. The test body itself is the UI thread, so queued work runs only while a test
 * pumps events. Where another thread waits for its work, the test pumps first and joins after;
 * where it only posts, or a stop releases it, the join comes first. Several tests move the sole
 * shared_ptr to a value into the work and keep a weak_ptr, which expires when the work itself is
 * destroyed.
 */
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "UiThread.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

TEST(UiThread, RunAndWaitRunsOnTheUiThreadAndReturnsAfterIt) {
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    // Needs no atomic: the work runs on this thread, and the read comes after the join.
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
    // The caller blocks until the work has run, so joining before pumping would hang both threads.
    ASSERT_TRUE(pumpEventsUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_TRUE(ranOnUi);
}

TEST(UiThread, OnTheUiThreadTheWorkRunsAtOnce) {
    bool ran = false;
    // Nothing pumps events here: queueing the work and waiting for it would block the very thread
    // that has to run it.
    EXPECT_TRUE(UiThread::runAndWait([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(UiThread, StopBeforeTheUiThreadTookTheWorkCancelsIt) {
    std::stop_source stop;
    std::atomic<bool> ran{false};
    // -1 stands for a call that never returned, so it can't be mistaken for a false result, which
    // is 0.
    std::atomic<int> result{-1};
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    std::thread caller([&, captured = std::move(captured)]() mutable {
        // The value moves from the test into the thread's closure and on into the work, which is
        // why the closure is mutable. From then on only copies of the work keep it alive, and the
        // local one ends with the thread.
        std::function<void()> work = [&ran, held = std::move(captured)] { ran = true; };
        result = UiThread::runAndWait(work, stop.get_token()) ? 1 : 0;
    });
    // The UI thread does not process events here, as when it is busy stopping workers.
    stop.request_stop();
    // Returns without any pumping only because the stop request ends the wait inside runAndWait.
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
        // Set outside the try block, so the pump below also ends when nothing was thrown and the
        // test then fails on `caught`.
        done = true;
    });
    ASSERT_TRUE(pumpEventsUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_TRUE(caught);
}

TEST(UiThread, PostedWorkRunsLaterInOrder) {
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
        UiThread::post([&order, i] { order.push_back(i); });
    // Posting queues even when the poster is the UI thread itself, unlike runAndWait, which runs
    // the work on the spot there.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(pumpEventsUntil([&] { return order.size() == 10; }));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order[i], i);
}

// The work a worker posts for a context: what it saw when it ran.
struct Ran {
    int id;
    bool onUiThread;
};

TEST(UiThread, WorkOfAContextDeletedFirstIsReleasedThenAndNeverRuns) {
    // The contexts the program uses: plain objects, windows, and widgets that go with
    // their parent window.
    struct Case {
        const char* name;
        // Gives the owner, whose destruction ends the context, and the context itself. They are
        // one object in the first two cases, parent and child in the third.
        std::function<std::pair<std::unique_ptr<QObject>, QObject*>()> make;
    };
    const Case cases[] = {
        {"object",
         [] {
             auto object = std::make_unique<QObject>();
             QObject* context = object.get();
             return std::make_pair(std::move(object), context);
         }},
        {"window",
         [] {
             auto window = std::make_unique<QWidget>();
             QObject* context = window.get();
             return std::make_pair(std::unique_ptr<QObject>(std::move(window)), context);
         }},
        {"child of a window",
         [] {
             auto window = std::make_unique<QWidget>();
             QObject* context = new QWidget(window.get());
             return std::make_pair(std::unique_ptr<QObject>(std::move(window)), context);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [owner, context] = c.make();
        std::atomic<bool> ran{false};
        auto captured = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = captured;
        // `context = context` copies the pointer from the structured binding into the closure. The
        // value moves on into the work, so after the join only the queue can still hold it.
        std::thread poster([&, context = context, captured = std::move(captured)]() mutable {
            UiThread::post(context, [&ran, held = std::move(captured)] { ran = true; });
        });
        poster.join();
        // Shows that the queue really holds the work, so the expiry checked below comes from
        // deleting the context.
        EXPECT_FALSE(watch.expired());
        owner.reset();
        // Released with the context, before the queue runs: the work's code may belong to
        // a library unloaded right after its windows.
        EXPECT_TRUE(watch.expired()) << "the work outlived its context";
        bool later = false;
        // Posted after the dropped work, so once this marker has run the queue is past the place
        // where that work stood.
        UiThread::post([&later] { later = true; });
        ASSERT_TRUE(pumpEventsUntil([&] { return later; }));
        EXPECT_FALSE(ran.load());
    }
}

TEST(UiThread, AnObjectBuiltWhereADeletedContextWasIsWatchedAfresh) {
    // Raw storage for one QObject, so both objects are certain to have the same address. Contexts
    // remembered by address alone would let the second pass for the first, and its work would not
    // be released with it.
    alignas(QObject) unsigned char place[sizeof(QObject)];
    auto* first = new (place) QObject;
    UiThread::post(first, [] {});
    first->~QObject();
    auto* second = new (place) QObject;
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    UiThread::post(second, [held = std::move(captured)] {});
    second->~QObject();
    EXPECT_TRUE(watch.expired()) << "the work of the second object outlived it";
    QCoreApplication::processEvents();
}

TEST(UiThread, WorkOfContextsKeepsThePostingOrderOnTheUiThread) {
    auto kept = std::make_unique<QObject>();
    auto doomed = std::make_unique<QObject>();
    std::vector<Ran> order;
    std::thread poster([&] {
        for (int i = 0; i < 60; ++i) {
            auto work = [&order, i] { order.push_back({i, UiThread::isCurrent()}); };
            // Each way of posting gets 20 of the 60 works: 0, 3, 6 and so on go to the kept
            // context, 1, 4, 7 to none, and 2, 5, 8 to the context deleted before the queue runs,
            // which leaves 40.
            switch (i % 3) {
            case 0:
                UiThread::post(kept.get(), work);
                break;
            case 1:
                UiThread::post(work);
                break;
            case 2:
                UiThread::runOrPost(doomed.get(), work);
                break;
            }
        }
    });
    poster.join();
    doomed.reset();
    bool last = false;
    UiThread::post([&last] { last = true; });
    ASSERT_TRUE(pumpEventsUntil([&] { return last; }));
    ASSERT_EQ(order.size(), 40u);
    // Steps over the ids of the deleted context: 0 and 1 match, 2 is skipped to 3, 3 and 4 match,
    // 5 is skipped to 6, up to 58.
    int expected = 0;
    for (const Ran& ran : order) {
        if (expected % 3 == 2)
            ++expected;
        EXPECT_EQ(ran.id, expected++);
        EXPECT_TRUE(ran.onUiThread) << "work " << ran.id;
    }
}

// A deleted context's work keeps its place: later work must not overtake window messages
// that were posted before it.
TEST(UiThread, DroppedWorkLetsNothingOvertakeAWindowMessage) {
    QWidget window;
    std::vector<std::string> order;
    WindowMessages::setReceiver(&window, [&order](WindowMessageEvent& message) {
        order.push_back("message " + std::to_string(message.wParam()));
        return true;
    });
    const WindowHandle handle = WindowMessages::handleOf(&window);
    auto doomed = std::make_unique<QObject>();
    std::thread poster([&] {
        UiThread::post(doomed.get(), [&order] { order.push_back("doomed"); });
        WindowMessages::post(handle, 0x720, 1, 0);
        UiThread::post(&window, [&order] { order.push_back("work"); });
        WindowMessages::post(handle, 0x720, 2, 0);
    });
    poster.join();
    // Drops only the first of the four entries. If the next work moved up into its place, "work"
    // would come before "message 1".
    doomed.reset();
    ASSERT_TRUE(pumpEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"message 1", "work", "message 2"}));
}

TEST(UiThread, RunOrPostRunsAtOnceOnlyOnTheUiThread) {
    QObject context;
    struct Case {
        const char* name;
        bool fromWorker;
    };
    for (const Case& c : {Case{"UI thread", false}, Case{"worker", true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> runs{0};
        std::atomic<bool> ranBeforeReturn{false};
        bool ranOnUi = false;
        const auto call = [&] {
            UiThread::runOrPost(&context, [&] {
                ranOnUi = UiThread::isCurrent();
                ++runs;
            });
            ranBeforeReturn = runs.load() > 0;
        };
        // The worker is joined before any events are pumped, so queued work cannot have run by the
        // time ranBeforeReturn is set.
        if (c.fromWorker)
            std::thread(call).join();
        else
            call();
        EXPECT_EQ(ranBeforeReturn.load(), !c.fromWorker);
        ASSERT_TRUE(pumpEventsUntil([&] { return runs.load() > 0; }));
        // One more round would expose work that was both run and queued, as the count would then
        // be 2.
        QCoreApplication::processEvents();
        EXPECT_EQ(runs.load(), 1);
        EXPECT_TRUE(ranOnUi);
    }
}

} // namespace
