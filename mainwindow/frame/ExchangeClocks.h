#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

// The clock offsets of the four exchanges ("F1" Zhengzhou, "F2" Dalian, "F3" Shanghai,
// "F4" financial futures) from the exchange-time answer, and the exchange times of day
// that the status line and the open/close sounds read. Time comes from ClockService.
class ExchangeClocks {
public:
    static constexpr int ExchangeCount = 4;
    static constexpr std::int64_t DayMs = 86400000;

    // Exchange 1..4; other numbers change nothing.
    void SetOffset(int exchange, std::int64_t offsetMs);
    bool AnyOffsetSet() const;
    // 0 for an exchange whose offset never came.
    std::int64_t Offset(int exchange) const;

    static std::int64_t LocalMsOfDay();
    // The local milliseconds of the day plus the exchange's offset (not wrapped).
    std::int64_t ExchangeMsOfDay(int exchange) const;
    // "hh:mm:ss" of a moment of the day; moments outside the day wrap into it.
    static QString TimeText(std::int64_t msOfDay);

private:
    std::array<std::optional<std::int64_t>, ExchangeCount> offsets_;
};
