#pragma once

#include <cstdint>

// One waiting follow-up of the main window: what to send, or refill, once the order it
// waits for has its outcome. Texts are GBK, NUL-padded within their width.
#pragma pack(push, 1)
struct FollowUpOrder {
    std::int16_t kind;       // FollowUpKind
    std::uint32_t startTick; // the system's millisecond tick when it was made
    std::int32_t entrustNo;  // the order waited for; -1 until a close order's number is known
    char contractCode[13];
    char entrustBs[2];
    char futuresDirection[2];
    char price[16];
    char amount[10];
    char hedgeType[2];
    char upLimitPrice[16];
    char downLimitPrice[16];
    char futuresAccount[13];
};
#pragma pack(pop)

static_assert(sizeof(FollowUpOrder) == 100);

enum FollowUpKind : std::int16_t {
    FollowUpReprice = 1,
    FollowUpReverseOpen = 2,
    FollowUpMarketReverse = 3,
    FollowUpRefill = 5,
};
