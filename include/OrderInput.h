/*
 * Lays out the single-contract order as 222 packed bytes, guarded by size and offset checks at
 * build time. Its first 79 bytes match ArbitOrderInput field for field. After contract_code the
 * two records differ, so later offsets are not interchangeable.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The single-contract order record every order road of the main window fills.
// Texts are GBK, NUL-padded; a text that fills its field has no NUL.
#pragma pack(push, 1)
struct OrderInput {
    char fund_account[16];
    char password[16];
    char op_station[40];
    char contract_code[7];
    char entrust_bs[2];
    char futures_direction[2];
    char futu_entrust_price[16];
    char entrust_amount[10];
    char hedge_type[2];
    // Starts at 111 because of the packing; natural alignment would move it to 112 and shift what
    // follows.
    std::int32_t entrust_no;
    // 0 normal, 1 parked (TBusinessToolKit::EntrustTypeName).
    std::int32_t entrust_kind;
    // Fills 119 to 126, between the end of entrust_kind (115 + 4) and futu_exch_type at 127;
    // resizing it shifts every later field.
    char reserved119[8];
    char futu_exch_type[3];
    char reserved130[6];
    char futures_account[13];
    char reserved149[34];
    char branch_no[7];
    char up_limit_price[16];
    char down_limit_price[16];
};
#pragma pack(pop)

static_assert(sizeof(OrderInput) == 222);
static_assert(offsetof(OrderInput, contract_code) == 72);
static_assert(offsetof(OrderInput, entrust_bs) == 79);
static_assert(offsetof(OrderInput, futures_direction) == 81);
static_assert(offsetof(OrderInput, futu_entrust_price) == 83);
static_assert(offsetof(OrderInput, entrust_amount) == 99);
static_assert(offsetof(OrderInput, hedge_type) == 109);
static_assert(offsetof(OrderInput, entrust_no) == 111);
static_assert(offsetof(OrderInput, entrust_kind) == 115);
static_assert(offsetof(OrderInput, futu_exch_type) == 127);
static_assert(offsetof(OrderInput, futures_account) == 136);
static_assert(offsetof(OrderInput, branch_no) == 183);
static_assert(offsetof(OrderInput, up_limit_price) == 190);
static_assert(offsetof(OrderInput, down_limit_price) == 206);
