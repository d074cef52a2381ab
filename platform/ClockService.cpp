/*
 * Serves the system's local time and a steady tick through a slot that creates this clock on first
 * use and lets another replace it.
 */
#include "ClockService.h"

#include <chrono>

#include "ServiceSlot.h"

namespace {

class SystemClock : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::uint32_t tickCount() const override {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        // Keeps the low 32 bits, so the count wraps to 0 after 4294967295 ms, about 49.7 days.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }
};

ServiceSlot<ClockService>& slot() {
    return ServiceSlot<ClockService>::instance<SystemClock>();
}

} // namespace

ClockService& ClockService::current() {
    return slot().get();
}

std::unique_ptr<ClockService> ClockService::replace(std::unique_ptr<ClockService> service) {
    return slot().replace(std::move(service));
}
