#pragma once

#include <cstddef>
#include <cstdint>

// The pushed quote of one contract (push type 16, answer field futu_hq_raw). It
// crosses into the entrust plug-ins and the outside libraries unchanged, so the
// layout is the wire's: packed, little-endian, texts NUL-padded. Gaps are carried
// as received and read by nobody.
#pragma pack(push, 1)
struct THqDepthLevel {
    double Price;
    std::int32_t Amount;
};

struct THqData {
    char ContractCode[13];        // 0, the quote cache's key
    std::uint8_t Reserved13[3];   // 13
    double PreSquarePrice;        // 16
    double OpenPrice;             // 24
    double CurrentPrice;          // 32
    double BuyPrice1;             // 40
    std::int32_t BuyAmount1;      // 48
    std::uint8_t Reserved52[4];   // 52
    double SellPrice1;            // 56
    std::int32_t SellAmount1;     // 64
    std::uint8_t Reserved68[4];   // 68
    double HighPrice;             // 72
    double LowPrice;              // 80
    double AvgPrice;              // 88
    double Direction;             // 96, change against the previous settlement
    std::int32_t RealAmount;      // 104, traded volume
    std::int32_t UnRealAmount;    // 108, open interest
    std::uint8_t Reserved112[8];  // 112
    double UpLimitPrice;          // 120
    double DownLimitPrice;        // 128
    char ExchType[3];             // 136, "F1" to "F4"
    std::uint8_t Reserved139[25]; // 139
    double preClosePrice;         // 164
    double PreUnRealAmount;       // 172, previous open interest
    std::uint8_t Reserved180[32]; // 180
    THqDepthLevel BuyLevels[4];   // 212, bid levels 2 to 5
    THqDepthLevel SellLevels[4];  // 260, ask levels 2 to 5
    std::uint8_t Reserved308[4];  // 308
};
#pragma pack(pop)

static_assert(sizeof(THqDepthLevel) == 12);
static_assert(sizeof(THqData) == 312);
static_assert(offsetof(THqData, PreSquarePrice) == 16);
static_assert(offsetof(THqData, CurrentPrice) == 32);
static_assert(offsetof(THqData, BuyPrice1) == 40);
static_assert(offsetof(THqData, BuyAmount1) == 48);
static_assert(offsetof(THqData, SellPrice1) == 56);
static_assert(offsetof(THqData, SellAmount1) == 64);
static_assert(offsetof(THqData, HighPrice) == 72);
static_assert(offsetof(THqData, Direction) == 96);
static_assert(offsetof(THqData, RealAmount) == 104);
static_assert(offsetof(THqData, UnRealAmount) == 108);
static_assert(offsetof(THqData, UpLimitPrice) == 120);
static_assert(offsetof(THqData, DownLimitPrice) == 128);
static_assert(offsetof(THqData, ExchType) == 136);
static_assert(offsetof(THqData, preClosePrice) == 164);
static_assert(offsetof(THqData, PreUnRealAmount) == 172);
static_assert(offsetof(THqData, BuyLevels) == 212);
static_assert(offsetof(THqData, SellLevels) == 260);
