/*
 * Holds a time of day and a 64-bit tick under one lock and moves them only through its setters,
 * whichever thread reads them.
 */
#include "ManualClock.h"

ManualClock::ManualClock() : now_(QDate(2026, 1, 5), QTime(9, 0)) {}

QDateTime ManualClock::now() const {
    std::lock_guard guard(timeLock_);
    return now_;
}

std::uint32_t ManualClock::tickCount() const {
    std::lock_guard guard(timeLock_);
    // The cut makes the wrap: a tick of 4294967296 reads as 0 here and in full from monotonicMs().
    return static_cast<std::uint32_t>(tick_);
}

std::uint64_t ManualClock::monotonicMs() const {
    std::lock_guard guard(timeLock_);
    return tick_;
}

void ManualClock::setNow(const QDateTime& now) {
    std::lock_guard guard(timeLock_);
    now_ = now;
}

void ManualClock::setTickCount(std::uint32_t tick) {
    std::lock_guard guard(timeLock_);
    tick_ = tick;
}

void ManualClock::advance(std::uint32_t milliseconds) {
    std::lock_guard guard(timeLock_);
    now_ = now_.addMSecs(milliseconds);
    tick_ += milliseconds;
}
