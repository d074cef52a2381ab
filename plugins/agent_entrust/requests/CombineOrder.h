#pragma once

#include <cstddef>
#include <cstdint>

// The agent window's order record: filled by the order validation, sent as 1026,
// parked in the agent's parked-order file. Texts are GBK, NUL-padded; a longer value
// is cut at the field's width.
#pragma pack(push, 1)
struct CombineOrder {
    char account[32];
    char password[101];
    std::int32_t groupNo;   // 0 for one client's order
    std::int32_t orderType; // 1 by base, 2 by total
    char contractCode[7];
    char entrustBs[2];
    char futuresDirection[2];
    char price[16];
    char amount[10];
    char hedgeType[2];
    char accountGroup[256];
};
#pragma pack(pop)

static_assert(sizeof(CombineOrder) == 436);
static_assert(offsetof(CombineOrder, groupNo) == 133);
static_assert(offsetof(CombineOrder, contractCode) == 141);
static_assert(offsetof(CombineOrder, accountGroup) == 180);
