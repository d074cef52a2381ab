/*
 * Lays out the two-leg order as 291 packed bytes, with a size check and offset checks that stop
 * the build when a change moves a checked field.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The combination order record (two legs), sent as function 1055. Texts are
// GBK, NUL-padded; a text that fills its field has no NUL.
#pragma pack(push, 1)
struct ArbitOrderInput {
    char fund_account[16];
    char password[16];
    char op_station[40];
    char contract_code[7];
    char second_code[7];
    char arbitrage_code[32];
    char spring_price[16];
    // Time condition: the parked order's validtype.
    std::int32_t valid_type;
    // Packing puts this at 138, which is not a multiple of four, so reach it through the struct or
    // memcpy, not through a plain int32_t pointer.
    std::int32_t valid_date;
    char entrust_bs[2];
    char futures_direction[2];
    char futu_entrust_price[16];
    char entrust_amount[10];
    char hedge_type[2];
    // The number in a reserved name is its offset: hedge_type at 172 plus 2 bytes gives 174. These
    // 4 bytes keep entrust_kind at 178.
    char reserved174[4];
    std::int32_t entrust_kind;
    char reserved182[4];
    std::int32_t volume_condition;
    char weave_type[2];
    std::int32_t entrust_property;
    char reserved196[9];
    char futures_account[13];
    char reserved218[41];
    char up_limit_price[16];
    char down_limit_price[16];
};
#pragma pack(pop)

static_assert(sizeof(ArbitOrderInput) == 291);
// Pins the total of the three fields before it, 16 + 16 + 40 = 72, not their order.
static_assert(offsetof(ArbitOrderInput, contract_code) == 72);
static_assert(offsetof(ArbitOrderInput, second_code) == 79);
static_assert(offsetof(ArbitOrderInput, arbitrage_code) == 86);
static_assert(offsetof(ArbitOrderInput, spring_price) == 118);
static_assert(offsetof(ArbitOrderInput, valid_type) == 134);
static_assert(offsetof(ArbitOrderInput, valid_date) == 138);
static_assert(offsetof(ArbitOrderInput, entrust_bs) == 142);
static_assert(offsetof(ArbitOrderInput, futures_direction) == 144);
static_assert(offsetof(ArbitOrderInput, futu_entrust_price) == 146);
static_assert(offsetof(ArbitOrderInput, entrust_amount) == 162);
static_assert(offsetof(ArbitOrderInput, hedge_type) == 172);
static_assert(offsetof(ArbitOrderInput, entrust_kind) == 178);
static_assert(offsetof(ArbitOrderInput, volume_condition) == 186);
static_assert(offsetof(ArbitOrderInput, weave_type) == 190);
static_assert(offsetof(ArbitOrderInput, entrust_property) == 192);
static_assert(offsetof(ArbitOrderInput, futures_account) == 205);
static_assert(offsetof(ArbitOrderInput, up_limit_price) == 259);
// The record ends with this field: 275 + 16 = 291.
static_assert(offsetof(ArbitOrderInput, down_limit_price) == 275);
