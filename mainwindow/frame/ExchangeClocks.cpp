/*
 * Keeps an optional millisecond offset per exchange and adds it to the local time of day; an
 * exchange without one runs on local time.
 */
#include "ExchangeClocks.h"

#include <algorithm>

#include <QTime>

#include "ClockService.h"

void ExchangeClocks::SetOffset(int exchange, std::int64_t offsetMs) {
    if (exchange >= 1 && exchange <= ExchangeCount)
        offsets_[exchange - 1] = offsetMs;
}

bool ExchangeClocks::AnyOffsetSet() const {
    return std::any_of(offsets_.begin(), offsets_.end(),
                       [](const auto& offset) { return offset.has_value(); });
}

std::int64_t ExchangeClocks::Offset(int exchange) const {
    if (exchange < 1 || exchange > ExchangeCount)
        return 0;
    return offsets_[exchange - 1].value_or(0);
}

std::int64_t ExchangeClocks::LocalMsOfDay() {
    return ClockService::current().now().time().msecsSinceStartOfDay();
}

std::int64_t ExchangeClocks::ExchangeMsOfDay(int exchange) const {
    return LocalMsOfDay() + Offset(exchange);
}

QString ExchangeClocks::TimeText(std::int64_t msOfDay) {
    // The remainder keeps the sign, so a day is added before the second one: -1000 becomes
    // 86399000, shown as 23:59:59, and 86401000 becomes 1000.
    const std::int64_t wrapped = ((msOfDay % DayMs) + DayMs) % DayMs;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(wrapped))
        .toString(QStringLiteral("hh:mm:ss"));
}
