#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The kit's one event thread: every connection's events run on it, in the order
// they were posted. Shared by the connections alive; ends with the last one.
class Z4EventDispatcher {
public:
    static std::shared_ptr<Z4EventDispatcher> acquire();

    Z4EventDispatcher();
    ~Z4EventDispatcher();
    Z4EventDispatcher(const Z4EventDispatcher&) = delete;
    Z4EventDispatcher& operator=(const Z4EventDispatcher&) = delete;

    void post(const void* owner, std::function<void()> action);
    // Drops the owner's queued events and waits for its running one, unless
    // called from the event thread itself.
    void cancel(const void* owner);
    bool onEventThread() const { return std::this_thread::get_id() == threadId_; }

private:
    struct Event {
        const void* owner;
        std::function<void()> action;
    };
    // Kept by the thread too, so the thread can outlive the dispatcher when the
    // last connection goes from inside an event.
    struct State {
        std::mutex queueLock; // guards events, running, stopping
        std::condition_variable changed;
        std::deque<Event> events;
        const void* running = nullptr;
        bool stopping = false;
    };
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread thread_;
    std::thread::id threadId_;
};
