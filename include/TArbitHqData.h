#pragma once

#include <cstddef>
#include <cstdint>

// The pushed quote of one combination contract (push type 18, answer field
// futu_hq_raw); the wire's layout, packed, little-endian, texts NUL-padded.
#pragma pack(push, 1)
struct TArbitHqData {
    char ArbitCode[31];           // 0, leg 1 "&" leg 2, maybe after a prefix word and a blank
    std::uint8_t Reserved31[29];  // 31
    char ArbitType;               // 60, combination type character
    std::uint8_t Reserved61[3];   // 61
    double BuyPrice;              // 64, bid spread
    std::int32_t BuyAmount;       // 72
    std::int32_t TotalBuyAmount;  // 76
    double SellPrice;             // 80, ask spread
    std::int32_t SellAmount;      // 88
    std::int32_t TotalSellAmount; // 92
    double HighPrice;             // 96
    double LowPrice;              // 104
    double UpLimitPrice;          // 112
    double DownLimitPrice;        // 120
};
#pragma pack(pop)

static_assert(sizeof(TArbitHqData) == 128);
static_assert(offsetof(TArbitHqData, ArbitType) == 60);
static_assert(offsetof(TArbitHqData, BuyPrice) == 64);
static_assert(offsetof(TArbitHqData, BuyAmount) == 72);
static_assert(offsetof(TArbitHqData, TotalBuyAmount) == 76);
static_assert(offsetof(TArbitHqData, SellPrice) == 80);
static_assert(offsetof(TArbitHqData, SellAmount) == 88);
static_assert(offsetof(TArbitHqData, TotalSellAmount) == 92);
static_assert(offsetof(TArbitHqData, HighPrice) == 96);
static_assert(offsetof(TArbitHqData, UpLimitPrice) == 112);
static_assert(offsetof(TArbitHqData, DownLimitPrice) == 120);
