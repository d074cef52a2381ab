#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "WorkerThread.h"

// The query page's refresh thread: any number of refresh wishes become at most one
// refresh per interval, run on the UI thread. The thread only waits out the interval
// and hands the refresh step over.
class AgentQueryRefresh : protected WorkerThread {
public:
    AgentQueryRefresh(std::function<void()> refresh, std::uint32_t intervalMs = 300);
    ~AgentQueryRefresh() override;

    // UI thread: stamps the wish and wakes the thread.
    void TriggerRefresh();
    bool IsWanted() const { return wanted_.load(std::memory_order_acquire); }
    // UI thread: the refresh step; refreshes when wanted and more than the interval
    // has passed since the last refresh.
    void DoRefresh();
    void Stop() { WorkerThread::stop(); }

private:
    bool hasWork() override;
    void processNext() override;
    std::int64_t Remaining() const;

    std::function<void()> refresh_;
    const std::uint32_t intervalMs_;
    std::atomic<bool> wanted_{false};
    // On the monotonic clock, so that neither uptime nor midnight delays a refresh.
    std::atomic<bool> refreshed_{false};
    std::atomic<std::uint64_t> lastRefresh_{0};
};
