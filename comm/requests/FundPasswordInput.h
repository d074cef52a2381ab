/*
 * Lays out a packed 72-byte record of fixed-width texts that PackCheckFundPassword trims before
 * packing.
 */
#pragma once

#include <cstddef>

// Input of the fund-password check 1056.
#pragma pack(push, 1)
struct FundPasswordInput {
    char fundAccount[16];
    char fundPassword[16];
    char opStation[40];
};
#pragma pack(pop)

static_assert(sizeof(FundPasswordInput) == 72);
static_assert(offsetof(FundPasswordInput, opStation) == 32);
