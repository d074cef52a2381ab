#pragma once

#include <cstddef>

// Ten texts of a synchronous contract check (function 1002), as the plug-ins receive
// them with host service -2028. GBK, NUL-padded; a text that fills its field has no NUL.
#pragma pack(push, 1)
struct ContractQuoteRecord {
    char buy_high_price[16]; // prices "%.3f"
    char sale_low_price[16];
    char uplimited_price[16];
    char downlimited_price[16];
    char futu_last_price[16];
    char futu_exch_type[2];
    char buy_amount[10]; // integers in decimal
    char sale_amount[10];
    char real_buy_amount[10];
    char real_sale_amount[10];
};
#pragma pack(pop)

static_assert(sizeof(ContractQuoteRecord) == 122);
static_assert(offsetof(ContractQuoteRecord, futu_last_price) == 64);
static_assert(offsetof(ContractQuoteRecord, futu_exch_type) == 80);
static_assert(offsetof(ContractQuoteRecord, buy_amount) == 82);
static_assert(offsetof(ContractQuoteRecord, sale_amount) == 92);
static_assert(offsetof(ContractQuoteRecord, real_buy_amount) == 102);
static_assert(offsetof(ContractQuoteRecord, real_sale_amount) == 112);
