#pragma once

#include <cstdint>
#include <memory>

#include <QDateTime>

// The program's only source of the time of day and of the tick count; tests put a
// hand-driven clock in place. Any thread.
class ClockService {
public:
    virtual ~ClockService() = default;

    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps:
    // differences are taken in unsigned arithmetic.
    virtual std::uint32_t tickCount() const = 0;
    // Milliseconds since an arbitrary start that never wraps, for interval guards.
    virtual std::uint64_t monotonicMs() const = 0;

    static ClockService& current();
    static std::unique_ptr<ClockService> replace(std::unique_ptr<ClockService> service);
};
