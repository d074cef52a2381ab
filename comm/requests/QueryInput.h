/*
 * Lays out one packed record shared by many requests: PackQuerySystemMessages, for one, takes
 * combineNo, checkType and validDate, while PackGetMarginSettings takes positionStr.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Input of the queries and of the start-up requests 1016 and 1510.
#pragma pack(push, 1)
struct QueryInput {
    char fundAccount[16];
    char password[16];
    char opStation[40];
    char positionStr[128];
    std::int32_t billPeriod;
    std::int32_t date;
    std::int32_t totalType;
    std::int32_t frameNo;
    std::int32_t combineNo;
    std::int32_t checkType;
    std::int32_t validDate;
    std::int32_t actionIn;
    std::int32_t exchangeNo;
    std::int32_t queryMode;
    char statusFilter[32];
    char contractCode[7];
    // The seven-byte contractCode leaves this integer unaligned at offset 279, so reach it through
    // the packed record, not through an int pointer.
    std::int32_t endDate;
    char futuresAccount[13];
};
#pragma pack(pop)

static_assert(sizeof(QueryInput) == 296);
static_assert(offsetof(QueryInput, positionStr) == 72);
static_assert(offsetof(QueryInput, combineNo) == 216);
static_assert(offsetof(QueryInput, statusFilter) == 240);
static_assert(offsetof(QueryInput, endDate) == 279);
