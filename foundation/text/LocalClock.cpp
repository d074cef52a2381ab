/*
 * Supplies today's date from a replaceable function, or from ClockService while none is set.
 */
#include "LocalClock.h"

#include <mutex>

#include "ClockService.h"

namespace {
std::mutex clockSourceLock;
std::function<QDate()> clockSource;
} // namespace

QDate LocalClock::today() {
    {
        // The source runs under the lock, so it must not call today() or setSource() itself.
        std::lock_guard lock(clockSourceLock);
        if (clockSource)
            return clockSource();
    }
    return ClockService::current().now().date();
}

void LocalClock::setSource(std::function<QDate()> source) {
    std::lock_guard lock(clockSourceLock);
    clockSource = std::move(source);
}
