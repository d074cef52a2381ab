/*
 * Turns a date into the day range of a bill by cutting the date's digits and joining a day to them
 * as text.
 */
#include "BillDateRange.h"

#include <charconv>
#include <string>

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthDays(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gets 31 days instead of an index outside the table.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Gives 0 unless the whole text is a number that fits.
std::int32_t Whole(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

std::pair<std::int32_t, std::int32_t> BillDateRange(int billPeriod, std::int32_t date) {
    if (billPeriod == 0)
        return {date, date};
    // 20240215 gives "202402", a month of 29 days, and so 20240201 and 20240229.
    const std::string month = std::to_string(date).substr(0, 6);
    const std::int32_t yearMonth = Whole(month);
    const int days = MonthDays(yearMonth / 100, yearMonth % 100);
    return {Whole(month + "01"), Whole(month + std::to_string(days))};
}
