/*
 * Lays out one packed 88-byte record for both password changes; the packing routine called tells
 * them apart.
 */
#pragma once

#include <cstddef>

// Input of the password change 201.
#pragma pack(push, 1)
struct PasswordChangeInput {
    char fundAccount[16];
    char oldPassword[16];
    char newPassword[16];
    char opStation[40];
};
#pragma pack(pop)

static_assert(sizeof(PasswordChangeInput) == 88);
static_assert(offsetof(PasswordChangeInput, opStation) == 48);
