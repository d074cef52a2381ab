/*
 * Pins the bytes of the bank transfer and booking requests, all in Format1. Three builders make
 * the input records, each golden row hands one of them to a packing routine, and Packed runs that
 * routine with a fresh packer and a head from a fake host. The rows show how one value is written
 * differently from request to request, such as the account as number or text and the amount with
 * two or three decimals. A last test looks for single fields between their neighbours instead of
 * comparing whole packets.
 */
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

// Account, password and station must arrive without these blanks, the account as the number 12345.
PluginUserInfo LoginRecord() {
    PluginUserInfo info{};
    FixedText::write(info.fundAccount, " 00012345 ");
    FixedText::write(info.password, "pw1 ");
    FixedText::write(info.opStation, " STATION;001122AABBCC");
    return info;
}

// Shared by transfer and balance query. The password is trimmed although bankNo is not, and the
// amount 1000.5 is written as 1000.50.
TBankReqParam Transfer() {
    TBankReqParam input;
    FixedText::write(input.fundAccount, "00012345");
    FixedText::write(input.password, " pw1 ");
    FixedText::write(input.opStation, "ST1");
    input.bankNo = " 01 "; // the record's own texts travel untrimmed
    input.transferDirection = "1";
    input.fundPassword = "f1";
    input.bankPassword = "b1";
    input.amount = "1000.5";
    input.branchNo = "12";
    return input;
}

// Holds more than any one booking request sends, with distinct values so that a mixed-up field
// shows. The three pairs of dates and numbers are easy to confuse: beginDate and endDate go only
// into the query, serialNo only into withdrawal and cancellation, bookingDate as precont_date or
// occur_date.
BookingInput Booking() {
    BookingInput input{};
    FixedText::write(input.fundAccount, "00012345");
    FixedText::write(input.password, "pw1");
    FixedText::write(input.fundPassword, "fp9");
    FixedText::write(input.opStation, "ST1");
    FixedText::write(input.branchNo, "12");
    FixedText::write(input.beginDate, "20240101");
    FixedText::write(input.endDate, "20240105");
    input.serialNo = 77;
    FixedText::write(input.drawType, "3");
    input.treatStatus = '1';
    FixedText::write(input.bankNo, "0102");
    FixedText::write(input.amount, "1234.5");
    FixedText::write(input.bookingDate, "20240108");
    FixedText::write(input.validDate, "20240207");
    FixedText::write(input.remark, "备注");
    return input;
}

struct BankGoldenRow {
    const char* routine;
    std::function<void(TBizPacker&, const RequestHead&)> pack;
    std::string expected;
};

// Has to stay above the table. Objects like these are built in the order of their definition, and
// the rows copy this text while the table is being built.
const std::string kRemarkGbk = "\xB1\xB8\xD7\xA2";
// Kept apart from the bank number that follows it in the packet: within one literal, the digits
// 0102 would be taken as part of the last hex escape.
const std::string kWithdrawRemarkGbk =
    "\xD6\xDC\xB1\xDF\xD4\xA4\xD4\xBC\xC8\xA1\xBF\xEE\xA3\xBA"; // 周边预约取款：

const BankGoldenRow kBankGoldenRows[] = {
    {"PackGetTransferAccounts",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackGetTransferAccounts(p, h, LoginRecord());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|check_field||7|STATION;001122AABBCC|0|452|12345|pw1|8249560317|")},
    {"PackTransfer",
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackTransfer(p, h, Transfer()); },
     F1("0014|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|fund_password|bank_password|money_type|transfer_direction|"
        "occur_balance|bank_no|check_field||7|ST1|12|1011|12345|pw1|f1|b1|0|1|1000.50| 01 |"
        "8249560317|")},
    // Direction and amount never travel in a balance query, whatever the record holds.
    {"PackBankBalance",
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackBankBalance(p, h, Transfer()); },
     F1("0013|00000001|op_entrust_way|op_station|branch_no|function_id|fund_account|password|"
        "fund_password|bank_password|money_type|transfer_direction|occur_balance|bank_no|"
        "check_field|7|ST1|12|1013|12345|pw1|f1|b1|0||0.00| 01 |8249560317|")},
    {"PackQueryTransferRequests",
     [](TBizPacker& p, const RequestHead& h) {
         // The last argument becomes position_str. request_num is 500 here, against 50 in the
         // booking query, and entrust_no goes out empty.
         TPreParePack::PackQueryTransferRequests(p, h, LoginRecord(), "P99");
     },
     F1("0012|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|action_in|request_num|entrust_no|position_str|check_field||7|"
        "STATION;001122AABBCC|0|1012|12345|pw1|0|500||P99|8249560317|")},
    // The account travels as text here, leading zeros kept.
    {"PackRegisterBooking",
     [](TBizPacker& p, const RequestHead& h) {
         // Amount 1234.5 is sent as max_balance 1234.50, and the record's own remark travels in
         // GBK. Serial number, treat status and the query dates have no field in this request.
         TPreParePack::PackRegisterBooking(p, h, Booking());
     },
     F1("0015|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|money_type|bank_no|draw_type|precont_date|valid_date|"
        "max_balance|remark|check_field||7|ST1|12|1051|00012345|pw1|0|0102|3|20240108|20240207|"
        "1234.50|") +
         kRemarkGbk + F1("|8249560317|")},
    // Three decimals, the bank number in the remark and the branch twice.
    {"PackWithdrawBooking",
     [](TBizPacker& p, const RequestHead& h) {
         // The sign survives formatting: "-500" becomes -500.000. The remark set by Booking is not
         // sent; a fixed text with the bank number 0102 behind it takes its place.
         BookingInput input = Booking();
         FixedText::write(input.amount, "-500");
         TPreParePack::PackWithdrawBooking(p, h, input);
     },
     F1("0020|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|fund_password|money_type|bank_no|occur_balance|remark|"
        "occur_date|serial_no|draw_type|audit_action|action_in|check_type|op_branch_no|"
        "check_field||7|ST1|12|1052|12345|pw1|fp9|0|0102|-500.000|") +
         kWithdrawRemarkGbk + F1("0102|20240108|77|3||0|2|12|8249560317|")},
    {"PackCancelBooking",
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackCancelBooking(p, h, Booking()); },
     F1("0011|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|occur_date|serial_no|max_balance|check_field||7|ST1|12|1053|"
        "12345|pw1|20240108|77|1234.50|8249560317|")},
    {"PackQueryBookings",
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackQueryBookings(p, h, Booking()); },
     F1("0016|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|begin_date|end_date|draw_type|treat_status|en_bank_no|"
        "en_money_type|request_num|position_str|check_field||7|ST1|12|1525|12345|pw1|20240101|"
        "20240105|3|1|0102|0|50||8249560317|")},
    {"PackQueryBankAccounts",
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackQueryBankAccounts(p, h, LoginRecord());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|password|check_field||7|STATION;001122AABBCC|0|1527|12345|pw1|8249560317|")},
};

class BankGoldenPackets : public ::testing::TestWithParam<BankGoldenRow> {};

// Returns a copy of the bytes, because the packer that owns the buffer is gone when this function
// ends.
std::string Packed(const std::function<void(TBizPacker&, const RequestHead&)>& pack) {
    FakeCommHost host;
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    pack(*packer, TFuturesZ4Comm::HeadOf(host, host));
    return std::string(packer->GetBuffer(), packer->GetLength());
}

} // namespace

TEST_P(BankGoldenPackets, PacksTheExactBytes) {
    EXPECT_EQ(Packed(GetParam().pack), GetParam().expected) << GetParam().routine;
}

INSTANTIATE_TEST_SUITE_P(BankAndBooking, BankGoldenPackets, ::testing::ValuesIn(kBankGoldenRows),
                         [](const ::testing::TestParamInfo<BankGoldenRow>& info) {
                             // These become test names, so a second row for the same method would
                             // need a routine text of its own.
                             return std::string(info.param.routine);
                         });

// An I branch_no from an empty branch text, and an amount that is no number, travel
// as zeros; the S20 branch_no of 1051 stays empty.
TEST(BankPackets, EmptyBranchAndBadAmountTravelAsZero) {
    const std::string cancel = Packed([](TBizPacker& p, const RequestHead& h) {
        BookingInput input = Booking();
        FixedText::write(input.branchNo, "");
        // The comma makes the whole text invalid, so the amount is 0.00 and not 1.00 from the part
        // before it.
        FixedText::write(input.amount, "1,234.50");
        TPreParePack::PackCancelBooking(p, h, input);
    });
    // The station before and the function number after it tie the 0 to branch_no; a search for 0
    // alone would match elsewhere.
    EXPECT_NE(cancel.find(F1("|ST1|0|1053|")), std::string::npos);
    EXPECT_NE(cancel.find(F1("|77|0.00|")), std::string::npos);
    const std::string registration = Packed([](TBizPacker& p, const RequestHead& h) {
        BookingInput input = Booking();
        FixedText::write(input.branchNo, "");
        TPreParePack::PackRegisterBooking(p, h, input);
    });
    // Two bars after ST1 mean an empty text, where the cancellation above has a 0.
    EXPECT_NE(registration.find(F1("|ST1||1051|00012345|")), std::string::npos);
}
