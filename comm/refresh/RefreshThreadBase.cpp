#include "RefreshThreadBase.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ClockService.h"

namespace {

constexpr std::int32_t kLongestSleepMs = 10;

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

std::int32_t RefreshThreadBase::Remaining() const {
    const auto elapsed = static_cast<std::int32_t>(ClockService::current().tickCount() -
                                                   lastRefresh_.load(std::memory_order_acquire));
    return static_cast<std::int32_t>(intervalMs_) - elapsed + 1;
}

void RefreshThreadBase::RunDue() {
    if (!IsWanted() || Remaining() > 0) {
        return;
    }
    Refresh();
    wanted_.store(false, std::memory_order_release);
    lastRefresh_.store(ClockService::current().tickCount(), std::memory_order_release);
}

bool RefreshThreadBase::hasWork() {
    return IsWanted();
}

void RefreshThreadBase::processNext() {
    // Waiting out the rest of the interval here keeps the UI thread free of retries.
    for (std::int32_t remaining = Remaining(); remaining > 0 && !isStopRequested();
         remaining = Remaining()) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min(remaining, kLongestSleepMs)));
    }
    if (!isStopRequested()) {
        runOnUiThreadAndWait([this] { RunDue(); });
    }
}
