/*
 * Runs posted closures one at a time on a single worker thread shared by everyone who holds the
 * dispatcher. Posting appends to a queue under the state's lock; the worker takes the front entry,
 * marks its owner as running and calls it with the lock released. Cancelling relies on the same
 * lock and mark, so an owner can remove its queued work and wait out the closure in progress
 * before it goes away.
 */
#include "Z4EventDispatcher.h"

#include <algorithm>

std::shared_ptr<Z4EventDispatcher> Z4EventDispatcher::acquire() {
    static std::mutex instanceLock; // guards instance
    static std::weak_ptr<Z4EventDispatcher> instance;
    std::lock_guard lock(instanceLock);
    auto shared = instance.lock();
    if (!shared) {
        shared = std::make_shared<Z4EventDispatcher>();
        instance = shared;
    }
    return shared;
}

Z4EventDispatcher::Z4EventDispatcher() : state_(std::make_shared<State>()) {
    thread_ = std::thread(&Z4EventDispatcher::run, state_);
    threadId_ = thread_.get_id();
}

Z4EventDispatcher::~Z4EventDispatcher() {
    {
        std::lock_guard lock(state_->queueLock);
        state_->stopping = true;
        state_->events.clear();
    }
    state_->changed.notify_all();
    if (onEventThread())
        thread_.detach();
    else
        thread_.join();
}

void Z4EventDispatcher::run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->queueLock);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stopping || !state->events.empty(); });
        if (state->stopping)
            return;
        Event event = std::move(state->events.front());
        state->events.pop_front();
        state->running = event.owner;
        lock.unlock();
        event.action();
        // The closure is destroyed here, before the lock is retaken and the owner unmarked, so
        // what it captured is gone by the time a waiting cancel() returns.
        event.action = nullptr;
        lock.lock();
        state->running = nullptr;
        state->changed.notify_all();
    }
}

void Z4EventDispatcher::post(const void* owner, std::function<void()> action) {
    {
        std::lock_guard lock(state_->queueLock);
        if (state_->stopping)
            return;
        state_->events.push_back({owner, std::move(action)});
    }
    state_->changed.notify_all();
}

void Z4EventDispatcher::cancel(const void* owner) {
    std::unique_lock lock(state_->queueLock);
    std::erase_if(state_->events, [&](const Event& e) { return e.owner == owner; });
    if (onEventThread())
        return;
    state_->changed.wait(lock, [&] { return state_->running != owner; });
}
