#pragma once

#include <mutex>

#include "ClockService.h"

// Test stand-in: a clock that moves only when told.
class ManualClock : public ClockService {
public:
    ManualClock();

    QDateTime now() const override;
    std::uint32_t tickCount() const override;
    // The same count as tickCount(), without the wrap.
    std::uint64_t monotonicMs() const override;

    void setNow(const QDateTime& now);
    void setTickCount(std::uint32_t tick);
    // Moves both the time of day and the tick count.
    void advance(std::uint32_t milliseconds);

private:
    mutable std::mutex timeLock_; // guards now_ and tick_
    QDateTime now_;
    std::uint64_t tick_ = 0;
};
