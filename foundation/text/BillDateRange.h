#pragma once

#include <cstdint>
#include <utility>

// The first and last day (YYYYMMDD) that a settlement-bill query asks for: the date
// twice for a daily bill (period 0), else the first and last day of the date's month
// (its first six digits), the month's length taken in that year.
std::pair<std::int32_t, std::int32_t> BillDateRange(int billPeriod, std::int32_t date);
