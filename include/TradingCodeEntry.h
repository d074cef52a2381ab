#pragma once

#include <cstddef>

// One trading code of the account, as the plug-ins receive it in their list.
#pragma pack(push, 1)
struct TradingCodeEntry {
    char exchange[3];
    char seatNo[6];
    char futuresAccount[13];
    char futuresRights[17];
    char futuresRestricts[17];
};
#pragma pack(pop)

static_assert(sizeof(TradingCodeEntry) == 56);
static_assert(offsetof(TradingCodeEntry, futuresAccount) == 9);
static_assert(offsetof(TradingCodeEntry, futuresRestricts) == 39);
