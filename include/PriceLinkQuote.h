#pragma once

#include <cstddef>

// Host service -2020: the caller puts a contract code in front, the host fills the
// quote grid's texts of that contract. GBK, NUL-padded; no pointer, so 87 bytes here too.
#pragma pack(push, 1)
struct PriceLinkQuote {
    char Code[7];
    char CurrentPrice[16];
    char BuyPrice1[16];
    char SellPrice1[16];
    char DownLimitPrice[16];
    char UpLimitPrice[16];
};
#pragma pack(pop)

static_assert(sizeof(PriceLinkQuote) == 87);
static_assert(offsetof(PriceLinkQuote, CurrentPrice) == 7);
static_assert(offsetof(PriceLinkQuote, BuyPrice1) == 23);
static_assert(offsetof(PriceLinkQuote, SellPrice1) == 39);
static_assert(offsetof(PriceLinkQuote, DownLimitPrice) == 55);
static_assert(offsetof(PriceLinkQuote, UpLimitPrice) == 71);
