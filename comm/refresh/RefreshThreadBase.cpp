/*
 * Merges refresh wishes: TriggerRefresh sets one flag and wakes the worker, which waits out the
 * interval and then has RunDue call Refresh on the UI thread. Wishes arriving meanwhile leave the
 * same flag set, so one refresh serves them all. The flags and the time are atomics because both
 * threads read them.
 */
#include "RefreshThreadBase.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ClockService.h"
#include "SecretWipe.h"

namespace {

constexpr std::int64_t kLongestSleepMs = 10;

} // namespace

RefreshThreadBase::RefreshThreadBase(IRefreshHost& host, std::uint32_t intervalMs)
    : host_(host), intervalMs_(intervalMs) {}

RefreshThreadBase::~RefreshThreadBase() {
    WorkerThread::stop();
}

void RefreshThreadBase::Stop() {
    WorkerThread::stop();
}

void RefreshThreadBase::TriggerRefresh() {
    wanted_.store(true, std::memory_order_release);
    wake();
}

std::int64_t RefreshThreadBase::Remaining() const {
    if (!refreshed_.load(std::memory_order_acquire)) {
        return 0;
    }
    const std::uint64_t now = ClockService::current().monotonicMs();
    const std::uint64_t last = lastRefresh_.load(std::memory_order_acquire);
    const std::uint64_t elapsed = now >= last ? now - last : 0;
    // With an interval of 100 and a last refresh at 1000, time 1040 leaves 61 ms, time 1100 leaves
    // 1, and 1101 is due.
    if (elapsed > intervalMs_) {
        return 0;
    }
    return static_cast<std::int64_t>(intervalMs_ - elapsed) + 1;
}

void RefreshThreadBase::RunDue() {
    // Asked again here because a direct RunDue call may have served the wish during the wait.
    if (!IsWanted() || Remaining() > 0) {
        return;
    }
    Refresh();
    // The queries carry the trading password; this thread then sleeps with their
    // copies on its stack.
    SecretWipe::wipeStackBelow();
    wanted_.store(false, std::memory_order_release);
    lastRefresh_.store(ClockService::current().monotonicMs(), std::memory_order_release);
    refreshed_.store(true, std::memory_order_release);
}

bool RefreshThreadBase::hasWork() {
    return IsWanted();
}

void RefreshThreadBase::processNext() {
    // Waiting out the rest of the interval here keeps the UI thread free of retries.
    for (std::int64_t remaining = Remaining(); remaining > 0 && !isStopRequested();
         remaining = Remaining()) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min(remaining, kLongestSleepMs)));
    }
    if (!isStopRequested()) {
        runOnUiThreadAndWait([this] { RunDue(); });
    }
}
