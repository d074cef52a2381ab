#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QStringList>

#include "TROperator.h"
#include "TradingCodeEntry.h"

// The host's list of the account's trading codes, filled from function 1500.
using PluginTradingCodeList = std::vector<TradingCodeEntry>;

// The main window's settings block, passed by address to every library loaded with
// LoadDLLModule. Packed, fields in the system's order. The system had 32-bit list
// references and a 315-byte TROperator; here the three list references take 8 bytes
// and TROperator 503 (TROperator.h), so the block grew from 453 to 653 bytes: +12
// from offset 130 on, +24 from the TROperator copy on. The lists are live objects of
// the host: a library reads them and never frees them. A library may write into its
// TROperator copy; that changes the copy only.
#pragma pack(push, 1)
struct TDLLInitParam {
    char branch_no[12];
    std::int32_t MonthBillQueryType;
    char check_field[97];
    std::uint8_t CommFiledFlags[4]; // 1 where character i of [Param] CommFiled is "1"
    std::int32_t BillDate;          // YYYYMMDD, 0 when not numeric
    std::uint8_t ShowLevelPrice;    // "行情盘口" ticked when the library was loaded
    std::int32_t InitDate;          // the trading date YYYYMMDD, 0 when not numeric
    const PluginTradingCodeList* TradingCodes;
    const QStringList* UnionAuthTypes; // set only for the unified-access library
    const QStringList* ContractList;   // margin rows of function 1510, as in BailInfo.csv
    TROperator Operator;
};
#pragma pack(pop)

static_assert(sizeof(TDLLInitParam) == 653);
static_assert(offsetof(TDLLInitParam, MonthBillQueryType) == 12);
static_assert(offsetof(TDLLInitParam, check_field) == 16);
static_assert(offsetof(TDLLInitParam, CommFiledFlags) == 113);
static_assert(offsetof(TDLLInitParam, BillDate) == 117);
static_assert(offsetof(TDLLInitParam, ShowLevelPrice) == 121);
static_assert(offsetof(TDLLInitParam, InitDate) == 122);
static_assert(offsetof(TDLLInitParam, TradingCodes) == 126);
static_assert(offsetof(TDLLInitParam, UnionAuthTypes) == 134);
static_assert(offsetof(TDLLInitParam, ContractList) == 142);
static_assert(offsetof(TDLLInitParam, Operator) == 150);
// The option bytes the plug-ins read and write in their copy.
static_assert(offsetof(TDLLInitParam, Operator) + offsetof(TROperator, ConfirmEntrust) == 410);
static_assert(offsetof(TDLLInitParam, Operator) + offsetof(TROperator, WithdrawOnlyPrice) == 638);
