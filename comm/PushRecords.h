/*
 * Fixes the byte layout of the records so that a buffer can be read as a struct, or a struct
 * written out, without converting field by field. One-byte packing stops the compiler adding
 * padding, so gaps are spelled out as reserved arrays, and the assertions at the end halt the
 * build when a size or a checked offset moves. A field can be named inside a reserved area only if
 * the bytes around it shrink by the same amount.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The five push records, packed little-endian layouts that cross into the entrust
// plug-ins and the outside libraries unchanged. Bytes not named here are carried as
// they came and read by nobody in the program. None holds a pointer: no record grew.

#pragma pack(push, 1)

struct THqData {
    // The 13 bytes here and the 3 reserved after them put the first price at offset 16.
    char code[13];
    char reserved0[3];
    double preSquarePrice;
    double openPrice;
    double currentPrice;
    double buyPrice1;
    std::int32_t buyAmount1;
    char reserved1[4];
    double sellPrice1;
    std::int32_t sellAmount1;
    char reserved2[4];
    double highPrice;
    double lowPrice;
    double avgPrice;
    double direction;
    std::int32_t realAmount;
    std::int32_t unRealAmount;
    char reserved3[8];
    double upLimitPrice;
    double downLimitPrice;
    char exchType[3];
    char reserved4[25];
    // Lands on offset 164 (136 + 3 + 25), which is no multiple of eight; with usual eight-byte
    // alignment it would slide to 168 and take everything behind it along. Copy the value out
    // rather than binding a pointer or reference to it.
    double preClosePrice;
    double preUnRealAmount;
    char reserved5[32];
    // Takes 12 bytes under the packing, 8 + 4; padded to 16, the four buy levels would fill 64
    // bytes instead of 48 and shift the sell levels.
    struct Level {
        double price;
        std::int32_t amount;
    };
    // Index 0 is level 2, since level 1 sits in buyPrice1 and buyAmount1; the price of level 3 is
    // therefore at 212 + 12 = 224.
    Level buyLevels[4];  // levels 2 to 5
    Level sellLevels[4]; // levels 2 to 5
    char reserved6[4];
};

struct TArbitHqData {
    char code[31];
    char reserved0[29];
    char arbitType;
    char reserved1[3];
    double buyPrice;
    std::int32_t buyAmount;
    std::int32_t totalBuyAmount;
    double sellPrice;
    std::int32_t sellAmount;
    std::int32_t totalSellAmount;
    double highPrice;
    double lowPrice;
    double upLimitPrice;
    double downLimitPrice;
};

// The reserved runs carry the layout: 4 + 72 puts fundAccount at 76, and 80 + 21 + 23 puts
// entrustAmount at 124.
struct TEntrustBackData {
    std::int32_t entrustNo;
    char reserved0[72];
    std::int32_t fundAccount;
    char localNo[21];
    char reserved1[23];
    std::int32_t entrustAmount;
    std::int32_t businessAmount;
    std::int32_t withdrawAmount;
    char reserved2[8];
    char status;
    char reserved3[31];
    char confirmSerial[21];
    char reserved4[51];
};

// The six text fields after entrustNo add up to 84 bytes, so price falls on offset 88 with no
// filler; widening one of them moves everything behind it.
struct TTradeBackData {
    std::int32_t entrustNo;
    char tradingCode[21];
    char exchangeName[11];
    char dealNo[21];
    char contract[13];
    char directionText[9];
    char openCloseText[9];
    double price;
    double lots;
    char hedgeText[9];
    char reserved0[3];
    std::int32_t fundAccount;
    char localNo[21];
    char reserved1[27];
    std::int32_t totalBusinessAmount;
    char reserved2[12];
    char status;
    char reserved3[63];
};

struct TConditionPushData {
    std::int32_t type;
    std::int32_t dataType;
    std::int32_t conditionSysNo;
    char rawData[1024];
};

#pragma pack(pop)

// The level arrays end at 260 + 48 = 308, and the last 4 reserved bytes complete the 312.
static_assert(sizeof(THqData) == 312);
static_assert(offsetof(THqData, preSquarePrice) == 16);
static_assert(offsetof(THqData, buyAmount1) == 48);
static_assert(offsetof(THqData, sellPrice1) == 56);
static_assert(offsetof(THqData, sellAmount1) == 64);
static_assert(offsetof(THqData, highPrice) == 72);
static_assert(offsetof(THqData, realAmount) == 104);
static_assert(offsetof(THqData, unRealAmount) == 108);
static_assert(offsetof(THqData, upLimitPrice) == 120);
static_assert(offsetof(THqData, exchType) == 136);
static_assert(offsetof(THqData, preClosePrice) == 164);
static_assert(offsetof(THqData, preUnRealAmount) == 172);
static_assert(offsetof(THqData, buyLevels) == 212);
static_assert(offsetof(THqData, sellLevels) == 260);

static_assert(sizeof(TArbitHqData) == 128);
static_assert(offsetof(TArbitHqData, arbitType) == 60);
static_assert(offsetof(TArbitHqData, buyPrice) == 64);
static_assert(offsetof(TArbitHqData, totalBuyAmount) == 76);
static_assert(offsetof(TArbitHqData, sellPrice) == 80);
static_assert(offsetof(TArbitHqData, totalSellAmount) == 92);
static_assert(offsetof(TArbitHqData, downLimitPrice) == 120);

static_assert(sizeof(TEntrustBackData) == 248);
static_assert(offsetof(TEntrustBackData, fundAccount) == 76);
static_assert(offsetof(TEntrustBackData, localNo) == 80);
static_assert(offsetof(TEntrustBackData, entrustAmount) == 124);
static_assert(offsetof(TEntrustBackData, withdrawAmount) == 132);
static_assert(offsetof(TEntrustBackData, status) == 144);
static_assert(offsetof(TEntrustBackData, confirmSerial) == 176);

static_assert(sizeof(TTradeBackData) == 248);
static_assert(offsetof(TTradeBackData, exchangeName) == 25);
static_assert(offsetof(TTradeBackData, dealNo) == 36);
static_assert(offsetof(TTradeBackData, contract) == 57);
static_assert(offsetof(TTradeBackData, directionText) == 70);
static_assert(offsetof(TTradeBackData, openCloseText) == 79);
static_assert(offsetof(TTradeBackData, price) == 88);
static_assert(offsetof(TTradeBackData, lots) == 96);
static_assert(offsetof(TTradeBackData, hedgeText) == 104);
static_assert(offsetof(TTradeBackData, fundAccount) == 116);
static_assert(offsetof(TTradeBackData, localNo) == 120);
static_assert(offsetof(TTradeBackData, totalBusinessAmount) == 168);
static_assert(offsetof(TTradeBackData, status) == 184);

static_assert(sizeof(TConditionPushData) == 1036);
static_assert(offsetof(TConditionPushData, rawData) == 12);
