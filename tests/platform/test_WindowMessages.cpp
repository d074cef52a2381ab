/*
 * Checks window messages posted or sent to a widget through its handle: their order, thread and
 * result, and what happens once the widget is gone. The recording window's receiver notes each
 * message and answers with the sum of its two parameters, so a result can be traced to it. Posted
 * messages wait until the test, which is the UI thread, pumps events. Posting does not wait, so
 * producers are joined before pumping; a send from another thread waits for its answer, so there
 * pumping comes first.
 */
#include <memory>
#include <thread>
#include <vector>

#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "UiThread.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

struct Received {
    unsigned message;
    qintptr wParam;
    qintptr lParam;
    bool onUiThread;
};

// A window that records every window message it receives.
class RecordingWindow {
public:
    RecordingWindow() : widget(std::make_unique<QWidget>()) {
        // The receiver captures `this`, so the object has to stay where it was built.
        WindowMessages::setReceiver(widget.get(), [this](WindowMessageEvent& message) {
            received.push_back({message.message(), message.wParam(), message.lParam(),
                                QThread::currentThread() == widget->thread()});
            message.setResult(message.wParam() + message.lParam());
            return true;
        });
        handle = WindowMessages::handleOf(widget.get());
    }

    std::unique_ptr<QWidget> widget;
    WindowHandle handle = 0;
    std::vector<Received> received;
};

TEST(WindowMessages, PostedMessagesArriveLaterInPostingOrder) {
    RecordingWindow window;
    // Three message numbers take turns, so an order kept only within each number would show up as
    // a failure.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(WindowMessages::post(window.handle, 0x720 + (i % 3), i, -i));
    EXPECT_TRUE(window.received.empty()) << "posting must not deliver at once";

    ASSERT_TRUE(pumpEventsUntil([&] { return window.received.size() == 50; }));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(window.received[i].message, 0x720u + (i % 3));
        EXPECT_EQ(window.received[i].wParam, i);
        EXPECT_EQ(window.received[i].lParam, -i);
    }
}

TEST(WindowMessages, MessagesFromOtherThreadsRunOnTheUiThreadInEachThreadsOrder) {
    RecordingWindow window;
    constexpr int producers = 4;
    constexpr int perProducer = 500;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i)
                WindowMessages::post(window.handle, 0x407, p, i);
        });
    for (auto& thread : threads)
        thread.join();

    ASSERT_TRUE(pumpEventsUntil([&] { return window.received.size() == producers * perProducer; }));
    // next[p] is the lParam expected from producer p. Producers may interleave freely, but each
    // one's numbers must run 0, 1, 2 and on without a gap.
    std::vector<qintptr> next(producers, 0);
    for (const Received& message : window.received) {
        EXPECT_TRUE(message.onUiThread);
        // The range is checked first because wParam is used as an index into `next`.
        ASSERT_GE(message.wParam, 0);
        ASSERT_LT(message.wParam, producers);
        EXPECT_EQ(message.lParam, next[message.wParam]) << "producer " << message.wParam;
        next[message.wParam] = message.lParam + 1;
    }
}

TEST(WindowMessages, PostedMessagesAndPostedWorkKeepOneOrder) {
    RecordingWindow window;
    std::vector<int> order;
    // Replaces the recording receiver, so messages land in the same list as the posted work and
    // `received` stays empty.
    WindowMessages::setReceiver(window.widget.get(), [&](WindowMessageEvent& message) {
        order.push_back(static_cast<int>(message.wParam()));
        return true;
    });
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {
            if (i % 2 == 0)
                WindowMessages::post(window.handle, 1, i, 0);
            else
                UiThread::post([&order, i] { order.push_back(i); });
        }
    });
    producer.join();
    ASSERT_TRUE(pumpEventsUntil([&] { return order.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(WindowMessages, MessageToAClosedWindowIsDropped) {
    auto window = std::make_unique<RecordingWindow>();
    const WindowHandle handle = window->handle;
    EXPECT_TRUE(WindowMessages::exists(handle));
    ASSERT_TRUE(WindowMessages::post(handle, 0x720, 1, 2));
    window.reset(); // the queued message goes with the window
    EXPECT_FALSE(WindowMessages::exists(handle));
    EXPECT_FALSE(WindowMessages::post(handle, 0x720, 1, 2));
    EXPECT_EQ(WindowMessages::send(handle, 0x720, 1, 2), 0);
    // Runs the queue with the window gone: the message posted earlier must not reach the destroyed
    // receiver.
    QCoreApplication::processEvents();
}

TEST(WindowMessages, HandlesAreStableAndNeverReused) {
    RecordingWindow first;
    EXPECT_EQ(WindowMessages::handleOf(first.widget.get()), first.handle);
    EXPECT_EQ(WindowMessages::handleOf(nullptr), 0u);
    WindowHandle gone = 0;
    {
        // Ends with the block, so the third widget may get the same memory; a handle made from the
        // address could then repeat.
        RecordingWindow second;
        gone = second.handle;
    }
    RecordingWindow third;
    EXPECT_NE(third.handle, gone);
    EXPECT_NE(third.handle, first.handle);
}

TEST(WindowMessages, SendDeliversAtOnceAndGivesTheResult) {
    RecordingWindow window;
    EXPECT_EQ(WindowMessages::send(window.handle, 0x40F, 1, 0x201), 0x202);
    ASSERT_EQ(window.received.size(), 1u);

    qintptr fromThread = 0;
    std::thread sender([&] { fromThread = WindowMessages::send(window.handle, 0x40F, 5, 6); });
    // The sender waits until this thread delivers the message, so joining first would hang. Its
    // result is 5 + 6 = 11.
    ASSERT_TRUE(pumpEventsUntil([&] { return window.received.size() == 2; }));
    sender.join();
    EXPECT_EQ(fromThread, 11);
    EXPECT_TRUE(window.received[1].onUiThread);
}

TEST(WindowMessages, UnhandledMessageLeavesTheWindowAlone) {
    QWidget plain;
    const WindowHandle handle = WindowMessages::handleOf(&plain);
    // No receiver was set, so nothing supplies a result and send gives 0.
    EXPECT_EQ(WindowMessages::send(handle, 0x999, 1, 1), 0);
}

} // namespace
