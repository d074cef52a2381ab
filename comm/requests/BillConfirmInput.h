#pragma once

#include <cstddef>
#include <cstdint>

// Input of the bill confirmation 1008; the trading date does not travel.
#pragma pack(push, 1)
struct BillConfirmInput {
    char fundAccount[16];
    char password[16];
    char opStation[40];
    std::int32_t lastTradingDate;
};
#pragma pack(pop)

static_assert(sizeof(BillConfirmInput) == 76);
static_assert(offsetof(BillConfirmInput, lastTradingDate) == 72);
