#include "QueryRateGuard.h"

#include "ClockService.h"

bool QueryRateGuard::pass() {
    const std::uint32_t now = ClockService::current().tickCount();
    // Unsigned difference: a wrap of the tick count between two passes is harmless.
    if (last_ && now - *last_ < interval_)
        return false;
    last_ = now;
    return true;
}
