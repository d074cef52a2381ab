/*
 * Packs order, contract-check and combination-query requests with TPreParePack and compares the
 * whole Format1 buffer with a literal, so a change in column order, number format or filler value
 * shows up. Each kRows entry pairs a packing call with its expected bytes, and PacksTheExactBytes
 * runs once per entry on a packer of its own, with Head and LimitOrder supplying the shared input.
 * The last test stands apart and covers turning account text into a number.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "CommEntrustRecord.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "TPreParePack.h"

namespace {

// These values reappear in every expected row of kRows, so a change here has to be made there too.
PluginRequestHead Head() {
    PluginRequestHead head;
    head.entrustWay = "7";
    head.opStation = "PEER01;0A0B0C0D0E0F";
    head.fundAccount = "80001";
    head.password = "111111";
    head.checkField = "CHK";
    return head;
}

CommEntrustRecord LimitOrder() {
    // Value-initialising leaves the fields not written below empty or zero; the LimitOrder row
    // relies on that for its blank second_code and its valid_date of 0.
    CommEntrustRecord order{};
    // The trailing blank must not reach the packet: the row expects a2505 without it.
    FixedText::write(order.code, "a2505 ");
    FixedText::write(order.bs, "1");
    FixedText::write(order.kp, "1");
    FixedText::write(order.price, "3500");
    FixedText::write(order.amount, "2");
    FixedText::write(order.hedge, "0");
    order.timeCondition = 3;
    FixedText::write(order.entrustProp, "0");
    FixedText::write(order.futuresAccount, "DL80001");
    return order;
}

struct GoldenRow {
    const char* name;
    std::function<void(TBizPacker&)> pack;
    std::string expected;
};

class PluginPackets : public ::testing::TestWithParam<GoldenRow> {};

// An expected row starts with its column count, 0025 for an order, so a new column changes the
// count, the names and the values together. Order prices are packed with three decimals and spring
// prices with two: 3500 gives 3500.000, an unset spring price 0.00.
const GoldenRow kRows[] = {
    {"LimitOrder", [](TBizPacker& p) { TPreParePack::PackOrder(p, Head(), LimitOrder()); },
     F1("0025|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|futu_exch_type|futures_account|contract_code|second_code|"
        "arbitrage_code|entrust_bs|futures_direction|futu_entrust_price|entrust_amount|"
        "hedge_type|spring_price|time_condition|valid_date|volume_condition|min_volume|"
        "weave_type|futu_entrust_prop|check_field|"
        "|7|PEER01;0A0B0C0D0E0F|0|1055|80001|111111||DL80001|a2505|||1|1|3500.000|2|0|0.00|3|0|"
        "0|0||0|CHK|")},
    {"SpreadOrderWithConditions",
     [](TBizPacker& p) {
         // Overwrites only what differs from the plain order, so kp still yields futures_direction
         // 1 beside the entrust_bs of 2.
         CommEntrustRecord order = LimitOrder();
         FixedText::write(order.code, "SR2501");
         FixedText::write(order.secondCode, "CF2501");
         FixedText::write(order.arbitCode, "SP SR2501&CF2501");
         FixedText::write(order.bs, "2");
         FixedText::write(order.price, "-12.5");
         FixedText::write(order.springPrice, "1.25");
         order.validDate = 20240131;
         order.volumeCondition = 4;
         order.minVolume = 3;
         FixedText::write(order.weaveType, "8");
         FixedText::write(order.entrustProp, "7");
         TPreParePack::PackOrder(p, Head(), order);
     },
     F1("0025|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|futu_exch_type|futures_account|contract_code|second_code|"
        "arbitrage_code|entrust_bs|futures_direction|futu_entrust_price|entrust_amount|"
        "hedge_type|spring_price|time_condition|valid_date|volume_condition|min_volume|"
        "weave_type|futu_entrust_prop|check_field|"
        "|7|PEER01;0A0B0C0D0E0F|0|1055|80001|111111||DL80001|SR2501|CF2501|SP SR2501&CF2501|2|1|"
        "-12.500|2|0|1.25|3|20240131|4|3|8|7|CHK|")},
    {"CheckCode", [](TBizPacker& p) { TPreParePack::PackCheckCode(p, Head(), "m2501"); },
     F1("0011|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|futu_exch_type|contract_code|futures_account|check_field|"
        "|7|PEER01;0A0B0C0D0E0F|0|1002|80001|111111||m2501||CHK|")},
    {"ArbitQuery", [](TBizPacker& p) { TPreParePack::PackArbitQuery(p, Head(), "m2501", "i2501"); },
     F1("0015|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|futu_exch_type|futures_account|contract_code|second_code|"
        "arbitrage_code|entrust_bs|futures_direction|check_field|"
        "|7|PEER01;0A0B0C0D0E0F|0|1054|80001|111111|||m2501|i2501||0|0|CHK|")},
};

TEST_P(PluginPackets, PacksTheExactBytes) {
    const GoldenRow& row = GetParam();
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    row.pack(*packer);
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()), row.expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Requests, PluginPackets, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GoldenRow>& info) {
                             // GoogleTest makes this part of the test name, so row names must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST(PluginFundAccount, TakesAccountsOfUpTo18DigitsWhole) {
    EXPECT_EQ(TPreParePack::FundAccountNumber("123456789012345678"), 123456789012345678LL);
    EXPECT_EQ(TPreParePack::FundAccountNumber(" 00012345 "), 12345);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so a narrower result would
    // fail here.
    EXPECT_EQ(TPreParePack::FundAccountNumber("3000000000"), 3000000000LL);
    // One stray letter voids the whole text: the result is 0, not the leading 12.
    EXPECT_EQ(TPreParePack::FundAccountNumber("12a"), 0);
    EXPECT_EQ(TPreParePack::FundAccountNumber(""), 0);
}

} // namespace
