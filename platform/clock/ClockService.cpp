#include "ClockService.h"

#include <chrono>

#include "ServiceSlot.h"

namespace {

class SystemClock : public ClockService {
public:
    // Finding the local offset reads the zone file, and the workers stamp every entry
    // with the time: each thread looks the offset up again once a second at the most.
    QDateTime now() const override {
        const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
        thread_local qint64 offsetUntilMs = 0;
        thread_local int offsetSecs = 0;
        if (utcMs >= offsetUntilMs || utcMs < offsetUntilMs - 1000) {
            offsetSecs = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
            offsetUntilMs = utcMs - utcMs % 1000 + 1000;
        }
        return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, offsetSecs);
    }
    std::uint32_t tickCount() const override { return static_cast<std::uint32_t>(monotonicMs()); }
    std::uint64_t monotonicMs() const override {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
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
