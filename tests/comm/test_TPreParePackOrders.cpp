/*
 * Packs order requests through TPreParePack and compares the result with packets written out by
 * hand. Fixed sample records go in, a fake host supplies the request head, and a Format1 packer
 * collects the fields. The parameterized test checks whole packets, so field names, their order,
 * the count and the number formats are all pinned at once. The later tests unpack a single field
 * through FieldOf, which lets them vary one input without restating a packet. No state is shared
 * between cases, as each one builds its own host and packer.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

// The braces zero the record first, so anything not written here stays empty; futu_exch_type is
// left that way, which is why the golden packets show a blank exchange. The account's leading
// zeros are deliberate input: 00012345 must arrive as 12345.
OrderInput TestOrder() {
    OrderInput order{};
    FixedText::write(order.fund_account, "00012345");
    FixedText::write(order.password, "pw1");
    FixedText::write(order.op_station, "PC-ST;001122AABBCC");
    FixedText::write(order.contract_code, "cu2409");
    FixedText::write(order.entrust_bs, "1");
    FixedText::write(order.futures_direction, "2");
    FixedText::write(order.futu_entrust_price, "3500");
    FixedText::write(order.entrust_amount, "10");
    FixedText::write(order.hedge_type, "0");
    FixedText::write(order.futures_account, "TC0001");
    return order;
}

// Values differ from TestOrder so that a mixed-up field shows in the packet. Several change name
// or form on the way: valid_type 3 is sent as time_condition 3, spring_price 12.5 as 12.50 with
// two decimals, and the negative price -21 as -21.000 with three.
ArbitOrderInput TestArbitOrder() {
    ArbitOrderInput order{};
    FixedText::write(order.fund_account, "99999"); // never sent: the login record's account is
    FixedText::write(order.contract_code, "SR409");
    FixedText::write(order.second_code, "SR501");
    FixedText::write(order.arbitrage_code, "SPD SR409&SR501");
    FixedText::write(order.spring_price, "12.5");
    order.valid_type = 3;
    order.valid_date = 20240105;
    FixedText::write(order.entrust_bs, "2");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, "-21");
    FixedText::write(order.entrust_amount, "4");
    FixedText::write(order.hedge_type, "0");
    order.volume_condition = 1;
    FixedText::write(order.weave_type, "0");
    order.entrust_property = 0;
    FixedText::write(order.futures_account, "TC0002");
    return order;
}

// The blanks around the account test trimming together with zero removal: " 00012345 " must also
// arrive as 12345.
PluginUserInfo TestUser() {
    PluginUserInfo user{};
    FixedText::write(user.fundAccount, " 00012345 ");
    FixedText::write(user.password, "pw1");
    FixedText::write(user.opStation, "PC-ST;001122AABBCC");
    return user;
}

// The routines take different records, some a PluginUserInfo as well, so each row wraps its call
// in a std::function with one common signature.
struct OrderGoldenRow {
    const char* routine;
    std::function<void(TBizPacker&, const RequestHead&)> pack;
    std::string expected;
};

class GoldenOrderPackets : public ::testing::TestWithParam<OrderGoldenRow> {};

// Every expected text opens with a four-digit field count, 0010 for the ten names of the first
// row, followed by all names and then all values in the same order. Adding a field therefore means
// changing the count, the name list and the value list together. Branch 12 appears as branch_no in
// PackPlaceEntrust and as op_branch_no in PackWithdrawAllEntrusts; the other rows send branch_no
// 0.
const OrderGoldenRow kOrderGoldenRows[] = {
    {"PackCheckContract",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackCheckContract(p, h, TestOrder());
     },
     F1("0010|00000001|op_entrust_way|op_station|branch_no|function_id|fund_account|password|"
        "futu_exch_type|contract_code|futures_account|check_field|"
        "7|PC-ST;001122AABBCC|0|1002|12345|pw1||cu2409||8249560317|")},
    {"PackCheckEntrustPrice",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackCheckEntrustPrice(p, h, TestOrder());
     },
     F1("0014|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|futu_exch_type|contract_code|entrust_bs|hedge_type|futures_direction|"
        "futu_entrust_price|check_field|"
        "|7|PC-ST;001122AABBCC|0|1003|12345|pw1||cu2409|1|0|2|3500.000|8249560317|")},
    {"PackPlaceEntrust",
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackPlaceEntrust(p, h, TestOrder()); },
     F1("0016|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|futures_account|futu_exch_type|contract_code|entrust_bs|futures_direction|"
        "futu_entrust_price|entrust_amount|hedge_type|check_field|"
        "|7|PC-ST;001122AABBCC|12|1004|12345|pw1|TC0001||cu2409|1|2|3500.000|10|0|8249560317|")},
    {"PackWithdrawEntrust",
     [](TBizPacker& p, const RequestHead& h) {
         // TestOrder sets no entrust_no, so the number to withdraw is added to a local copy.
         OrderInput order = TestOrder();
         order.entrust_no = 4711;
         TPreParePack::PackWithdrawEntrust(p, h, order);
     },
     F1("0009|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|entrust_no|check_field|"
        "|7|PC-ST;001122AABBCC|0|1005|12345|pw1|4711|8249560317|")},
    {"PackPlaceArbitEntrust",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackPlaceArbitEntrust(p, h, TestUser(), TestArbitOrder());
     },
     F1("0024|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|futu_exch_type|futures_account|contract_code|second_code|arbitrage_code|"
        "entrust_bs|futures_direction|futu_entrust_price|entrust_amount|hedge_type|spring_price|"
        "time_condition|valid_date|volume_condition|weave_type|futu_entrust_prop|check_field|"
        "|7|PC-ST;001122AABBCC|0|1055|12345|pw1||TC0002|SR409|SR501|SPD SR409&SR501|2|1|-21.000|4|"
        "0|12.50|3|20240105|1|0|0|8249560317|")},
    {"PackWithdrawAllEntrusts",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackWithdrawAllEntrusts(p, h, TestUser());
     },
     F1("0009|00000001|identity_type|op_entrust_way|op_station|op_branch_no|function_id|"
        "fund_account|password|check_type|check_field|"
        "|7|PC-ST;001122AABBCC|12|1059|12345|pw1|A|8249560317|")},
};

TEST_P(GoldenOrderPackets, PacksTheExactBytes) {
    const OrderGoldenRow& row = GetParam();
    FakeCommHost host;
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    row.pack(*packer, TFuturesZ4Comm::HeadOf(host, host));
    // The string is built from pointer and length, so a stray NUL inside the packet would be
    // compared too instead of ending the text early.
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()), row.expected) << row.routine;
}

// ValuesIn reads the table while the program's static objects are being initialized, so
// kOrderGoldenRows has to stay above this line. Routine names become test names and must be unique
// and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, GoldenOrderPackets, ::testing::ValuesIn(kOrderGoldenRows),
                         [](const ::testing::TestParamInfo<OrderGoldenRow>& info) {
                             return std::string(info.param.routine);
                         });

// Packs the order, reads the packet back and returns one field as text. The packer is declared
// before the reader and so destroyed after it, which keeps the buffer alive while the field is
// read; the result is a string of its own.
std::string FieldOf(const OrderInput& order, const char* name,
                    void (*pack)(TBizPacker&, const RequestHead&, const OrderInput&)) {
    FakeCommHost host;
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    pack(*packer, TFuturesZ4Comm::HeadOf(host, host), order);
    const auto reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(packer->GetBuffer(), packer->GetLength());
    return reader->GetField(std::string_view(name))->AsString();
}

// Price and lots texts become numbers: a text that is no number travels as 0.
TEST(PackPlaceEntrust, NumbersFromTexts) {
    struct Case {
        const char* price;
        const char* lots;
        const char* sentPrice;
        const char* sentLots;
    };
    // Blanks around a number are dropped. 0.0005 becomes 0.001 because prices are rounded to three
    // decimals, and 2147483648 is one more than a signed 32-bit integer holds, so lots must not
    // pass through that type.
    const Case cases[] = {
        {"3500", "10", "3500.000", "10"},
        {" 3500.5 ", " 7 ", "3500.500", "7"},
        {"abc", "x1", "0.000", "0"},
        {"", "", "0.000", "0"},
        {"0.0005", "2147483648", "0.001", "2147483648"},
    };
    for (const Case& c : cases) {
        OrderInput order = TestOrder();
        FixedText::write(order.futu_entrust_price, c.price);
        FixedText::write(order.entrust_amount, c.lots);
        EXPECT_EQ(FieldOf(order, "futu_entrust_price", &TPreParePack::PackPlaceEntrust),
                  c.sentPrice)
            << c.price;
        EXPECT_EQ(FieldOf(order, "entrust_amount", &TPreParePack::PackPlaceEntrust), c.sentLots)
            << c.lots;
    }
}

TEST(PackWithdrawEntrust, UnreadableEntrustNumberTravelsAsMinusOne) {
    // The -1 must go out unchanged, neither blanked nor turned into 0.
    OrderInput order = TestOrder();
    order.entrust_no = -1;
    EXPECT_EQ(FieldOf(order, "entrust_no", &TPreParePack::PackWithdrawEntrust), "-1");
    EXPECT_EQ(FieldOf(order, "branch_no", &TPreParePack::PackWithdrawEntrust), "0");
}

// Fields that fill their width have no NUL; the reader stops at the width.
TEST(PackPlaceEntrust, FullWidthCodeAndTradingCodeAreReadToTheirWidth) {
    OrderInput order = TestOrder();
    // memcpy writes no terminator, unlike a string copy. Reading past the 7 or 13 bytes would
    // append whatever follows in the record, and the comparison would fail.
    std::memcpy(order.contract_code, "IF2409X", 7);
    std::memcpy(order.futures_account, "1234567890123", 13);
    std::memcpy(order.entrust_bs, "1", 1);
    EXPECT_EQ(FieldOf(order, "contract_code", &TPreParePack::PackPlaceEntrust), "IF2409X");
    EXPECT_EQ(FieldOf(order, "futures_account", &TPreParePack::PackPlaceEntrust), "1234567890123");
    EXPECT_EQ(FieldOf(order, "contract_code", &TPreParePack::PackCheckContract), "IF2409X");
}

// The same record gives two results: PackCheckEntrustPrice sends its exchange F3, while
// PackCheckContract leaves the field blank even when the record has one.
TEST(PackCheckEntrustPrice, ExchangeOfTheRecordTravels) {
    OrderInput order = TestOrder();
    FixedText::write(order.futu_exch_type, "F3");
    EXPECT_EQ(FieldOf(order, "futu_exch_type", &TPreParePack::PackCheckEntrustPrice), "F3");
    EXPECT_EQ(FieldOf(order, "futu_exch_type", &TPreParePack::PackCheckContract), "");
}

} // namespace
