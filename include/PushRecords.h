/*
 * Fixes the byte layouts for order status, fills and condition orders, and takes in the two quote
 * layouts through its includes, so one include gives a receiver the whole set. The structs hold
 * plain data without behaviour: the bytes of a push are read through the fields in place. Packing
 * to one byte and the assertions at the end keep every offset independent of the compiler's
 * padding, so a field may change only together with the other side of the wire.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "TArbitHqData.h"
#include "THqData.h"

// The five push records, packed little-endian layouts that cross into the entrust
// plug-ins (host command -2009) and the outside libraries unchanged. Bytes not named
// here are carried as they came. None holds a pointer: no record grew.

#pragma pack(push, 1)

struct TEntrustBackData {
    std::int32_t entrustNo;
    char reserved4[32];
    // Holds 13 bytes, so "SP m2501&i2501" with its 14 characters does not fit, while "m2501&i2501"
    // with 11 does.
    char contractCode[13];
    char directionText[9]; // "买入" or "卖出"
    char openCloseText[9]; // "开仓", "平仓" or "平今仓"
    char reserved67[9];
    std::int32_t fundAccount;
    char localNo[21];
    char reserved101[23];
    std::int32_t entrustAmount;
    std::int32_t businessAmount;
    std::int32_t withdrawAmount;
    char reserved136[8];
    char status;
    char reserved145[7];
    std::int32_t batchNo; // the new order of a cancel-and-replace carries it
    char reserved156[20];
    char confirmSerial[21];
    char reserved197[51];
};

// As long as the status record, 248 bytes, so the length cannot tell the two apart; host command
// -2009 does so by its flag.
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
    // Fills bytes 113 to 115, so that fundAccount starts at 116.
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
    // Follows three 4-byte integers, hence offset 12 and 1036 bytes in all.
    char rawData[1024];
};

#pragma pack(pop)

// The size alone would miss two fields that trade places, so offsets are checked too.
static_assert(sizeof(TEntrustBackData) == 248);
static_assert(offsetof(TEntrustBackData, contractCode) == 36);
static_assert(offsetof(TEntrustBackData, directionText) == 49);
static_assert(offsetof(TEntrustBackData, openCloseText) == 58);
static_assert(offsetof(TEntrustBackData, fundAccount) == 76);
static_assert(offsetof(TEntrustBackData, localNo) == 80);
static_assert(offsetof(TEntrustBackData, entrustAmount) == 124);
static_assert(offsetof(TEntrustBackData, withdrawAmount) == 132);
static_assert(offsetof(TEntrustBackData, status) == 144);
static_assert(offsetof(TEntrustBackData, batchNo) == 152);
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
