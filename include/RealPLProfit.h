#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The position profits of the real-time profit-and-loss library c_brintal.so. With its
// host callback code 1 the library hands over the address of its list (a
// RealPLProfitList it owns and keeps while it is bound); the host reads these fields
// only. The record holds no pointer: its layout is the system's. Texts GBK, NUL-padded.
#pragma pack(push, 1)
struct RealPLProfitRecord {
    char ContractCode[13];
    char EntrustBS[3]; // "1" buy, "2" sell
    std::uint8_t Reserved16[16];
    double FloatProfit;
    double OtherProfit;
    std::uint8_t Reserved48[16];
    std::int32_t HedgeSelector; // -1 any, 0 speculation, 1 hedge
    std::int32_t ProfitPoints;
};
#pragma pack(pop)

static_assert(sizeof(RealPLProfitRecord) == 72);
static_assert(offsetof(RealPLProfitRecord, EntrustBS) == 13);
static_assert(offsetof(RealPLProfitRecord, FloatProfit) == 32);
static_assert(offsetof(RealPLProfitRecord, OtherProfit) == 40);
static_assert(offsetof(RealPLProfitRecord, HedgeSelector) == 64);
static_assert(offsetof(RealPLProfitRecord, ProfitPoints) == 68);

using RealPLProfitList = std::vector<RealPLProfitRecord>;
