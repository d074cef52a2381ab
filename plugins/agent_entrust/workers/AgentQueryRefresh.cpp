/*
 * Spaces out the runs of one callback, however often it is asked for. TriggerRefresh sets a flag
 * and wakes the worker; processNext sleeps until Remaining gives 0 and has DoRefresh run on the UI
 * thread. DoRefresh checks flag and interval again, clears the flag and calls back. The first
 * refresh waits for nothing.
 */
#include "AgentQueryRefresh.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "ClockService.h"

namespace {

constexpr std::int64_t kLongestSleepMs = 10;

} // namespace

AgentQueryRefresh::AgentQueryRefresh(std::function<void()> refresh, std::uint32_t intervalMs)
    : refresh_(std::move(refresh)), intervalMs_(intervalMs) {}

AgentQueryRefresh::~AgentQueryRefresh() {
    WorkerThread::stop();
}

void AgentQueryRefresh::TriggerRefresh() {
    wanted_.store(true, std::memory_order_release);
    wake();
}

std::int64_t AgentQueryRefresh::Remaining() const {
    if (!refreshed_.load(std::memory_order_acquire))
        return 0;
    const std::uint64_t now = ClockService::current().monotonicMs();
    const std::uint64_t last = lastRefresh_.load(std::memory_order_acquire);
    const std::uint64_t elapsed = now >= last ? now - last : 0;
    if (elapsed > intervalMs_)
        return 0;
    // With an interval of 300, 120 ms elapsed leave 181 and 300 still leave 1; only from 301 on is
    // the result 0.
    return static_cast<std::int64_t>(intervalMs_ - elapsed) + 1;
}

void AgentQueryRefresh::DoRefresh() {
    if (!IsWanted() || Remaining() > 0)
        return;
    // Cleared first: a wish made by the refresh itself asks for the next one.
    wanted_.store(false, std::memory_order_release);
    lastRefresh_.store(ClockService::current().monotonicMs(), std::memory_order_release);
    // Set after the stamp, so a thread that sees true also reads a stamp already written.
    refreshed_.store(true, std::memory_order_release);
    if (refresh_)
        refresh_();
}

bool AgentQueryRefresh::hasWork() {
    return IsWanted();
}

void AgentQueryRefresh::processNext() {
    // Waiting here keeps the UI thread free of retries.
    for (std::int64_t remaining = Remaining(); remaining > 0 && !isStopRequested();
         remaining = Remaining())
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min(remaining, kLongestSleepMs)));
    if (!isStopRequested())
        runOnUiThreadAndWait([this] { DoRefresh(); });
}
