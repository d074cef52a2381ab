#pragma once

#include <atomic>
#include <cstdint>

#include "IRefreshThread.h"
#include "WorkerThread.h"

class IRefreshHost;

// Turns any number of refresh wishes into at most one refresh per interval. The
// wish and the refresh live on the UI thread; the thread only waits out the
// interval and hands the refresh over.
class RefreshThreadBase : public IRefreshThread, protected WorkerThread {
public:
    RefreshThreadBase(IRefreshHost& host, std::uint32_t intervalMs);
    ~RefreshThreadBase() override;

    // UI thread.
    void TriggerRefresh();
    bool IsWanted() const { return wanted_.load(std::memory_order_acquire); }
    // UI thread: refreshes when wanted and the interval has passed since the last one.
    void RunDue();

    void Stop() override;

protected:
    virtual void Refresh() = 0;
    IRefreshHost& host() { return host_; }

private:
    bool hasWork() override;
    void processNext() override;
    std::int64_t Remaining() const;

    IRefreshHost& host_;
    const std::uint32_t intervalMs_;
    std::atomic<bool> wanted_{false};
    // On the monotonic clock, so that no uptime makes the first refresh wait;
    // none yet means the first wish is due at once.
    std::atomic<bool> refreshed_{false};
    std::atomic<std::uint64_t> lastRefresh_{0};
};
