/*
 * Lays out a packed 123-byte record whose identityText travels as the remark field of
 * PackSetReservedInfo.
 */
#pragma once

#include <cstddef>

// Input of the reserved identity text 1057.
#pragma pack(push, 1)
struct IdentityInput {
    char fundAccount[16];
    char password[16];
    char opStation[40];
    char identityText[51];
};
#pragma pack(pop)

static_assert(sizeof(IdentityInput) == 123);
static_assert(offsetof(IdentityInput, identityText) == 72);
