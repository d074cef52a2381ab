/*
 * Checks the request packers byte by byte. Each golden row prepares its input, calls one packing
 * routine and compares the whole buffer with a literal, so a changed field order, type, constant
 * or trimming shows up at once. Separate tests cover what the table does not: the password
 * enciphered with a random key, cleared and full-width records, the conversion of text to
 * integers, and a push type that packs nothing. The head of a request comes from a fake host,
 * while the client machine source is shared static state that a test must clear again after
 * setting it.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "TClientMachine.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

// The blanks around these values must be gone in the packets. The account " 00012345 " becomes
// 12345 where fund_account is an integer field, but stays 00012345 in the login's account_content,
// which is text. Among the rows below, tradeServer reaches only the union logout.
PluginUserInfo TestUserInfo() {
    PluginUserInfo info{};
    FixedText::write(info.tradeServer, " 10.9.8.7 ");
    FixedText::write(info.fundAccount, " 00012345 ");
    FixedText::write(info.password, "pw1 ");
    FixedText::write(info.opStation, " STATION;001122AABBCC");
    FixedText::write(info.clientId, "C001");
    return info;
}

// Fits any record that has these two text members. It takes the record by value, so callers can
// pass a zeroed temporary, and whatever a row does not set afterwards stays empty or zero.
template <typename Record> Record WithHead(Record record) {
    FixedText::write(record.fundAccount, "00012345");
    FixedText::write(record.opStation, "ST1");
    return record;
}

// combineNo, checkType and validDate appear only in the system message query, as 0, 1 and
// 20240105. The margin settings row starts from the same record and its packet has no field for
// them.
QueryInput TestQuery() {
    QueryInput input = WithHead(QueryInput{});
    FixedText::write(input.password, "pw1");
    input.combineNo = 0;
    input.checkType = 1;
    input.validDate = 20240105;
    return input;
}

// pack gets only the packer and the head, so a row builds its other inputs inside the lambda,
// which runs with the test and not when the table is built. routine doubles as the test name and
// the failure text.
struct GoldenRow {
    const char* routine;
    TBizFormat format;
    std::function<void(TBizPacker&, const RequestHead&)> pack;
    std::string expected;
};

// Fixed machine data is installed for every row, which keeps the PackClientInfo bytes the same on
// whatever computer runs the test.
class GoldenPackets : public ::testing::TestWithParam<GoldenRow> {
protected:
    void SetUp() override {
        TClientMachine::SetSource([] {
            return ClientMachineInfo{"5.0.1.7", "Debian 12", "desk-01", "trader"};
        });
    }
    // An empty function removes the source, so the values set above do not leak into later tests.
    void TearDown() override { TClientMachine::SetSource({}); }
};

// In a Format1 literal the first number counts the fields and the second the rows; then come all
// names, then the values in the same order. The login starts with 0009: nine names, then nine
// values, the first one empty, which is why two bars meet after "password". A field added to a
// routine therefore changes the count, the names and the values of its row.
const GoldenRow kGoldenRows[] = {
    {"PackLogin", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) { TPreParePack::PackLogin(p, h, TestUserInfo()); },
     F1("0009|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|input_content|"
        "content_type|account_content|password||7|STATION;001122AABBCC|0|200|1|0|00012345|pw1|")},
    {"PackChangeFundPassword", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // The new password travels trimmed, " new2 " as new2, and password_type is 1. The 12 in
         // branch_no is not set by this row.
         PasswordChangeInput input = WithHead(PasswordChangeInput{});
         FixedText::write(input.oldPassword, "old1");
         FixedText::write(input.newPassword, " new2 ");
         TPreParePack::PackChangeFundPassword(p, h, input);
     },
     F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "password_type|new_password|check_field||7|ST1|12|201|12345|old1|1|new2|8249560317|")},
    {"PackChangeTradePassword", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // Same function number 201 and same layout as the row above; password_type 2 instead of 1
         // is the only difference in the bytes.
         PasswordChangeInput input = WithHead(PasswordChangeInput{});
         FixedText::write(input.oldPassword, "old1");
         FixedText::write(input.newPassword, "new2");
         TPreParePack::PackChangeTradePassword(p, h, input);
     },
     F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "password_type|new_password|check_field||7|ST1|12|201|12345|old1|2|new2|8249560317|")},
    {"PackConfirmBill", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // The last trading date is filled in but has no field in the packet: the eight values end
         // with the password and the check value.
         BillConfirmInput input = WithHead(BillConfirmInput{});
         FixedText::write(input.password, "pw1");
         input.lastTradingDate = 20240104;
         TPreParePack::PackConfirmBill(p, h, input);
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "check_field||7|ST1|0|1008|12345|pw1|8249560317|")},
    {"PackCheckFundPassword", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // This request has neither identity_type nor password, hence only seven fields, and the
         // fund password goes out trimmed.
         FundPasswordInput input = WithHead(FundPasswordInput{});
         FixedText::write(input.fundPassword, " 9911 ");
         TPreParePack::PackCheckFundPassword(p, h, input);
     },
     F1("0007|00000001|op_entrust_way|op_station|branch_no|function_id|fund_account|fund_password|"
        "check_field|7|ST1|0|1056|12345|9911|8249560317|")},
    {"PackSetReservedInfo", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // The remark is trimmed and travels in GBK, two bytes for each of the four characters, so
         // it is spelled out as eight bytes below. valid_date is 20080808 although the row sets no
         // date.
         IdentityInput input = WithHead(IdentityInput{});
         FixedText::write(input.password, "pw1");
         FixedText::write(input.identityText, " 我的验证 ");
         TPreParePack::PackSetReservedInfo(p, h, input);
     },
     F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "remark|valid_date|check_field||7|ST1|12|1057|12345|pw1|") +
         std::string("\xCE\xD2\xB5\xC4\xD1\xE9\xD6\xA4") + F1("|20080808|8249560317|")},
    {"PackClientInfo", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackClientInfo(p, h, 'S', 'I', "5.0std_login");
     },
     F1("0017|00000001|identity_type|op_branch_no|op_entrust_way|op_station|function_id|fund_"
        "account|branch_no|"
        "login_station|fuclient_type|fuclient_ver|fuclient_os_type|fuclient_comp_name|fuclient_"
        "curr_user|"
        "fuclient_curr_ip|fuclient_curr_mac|login_no|remark||0|7|10.0.0.8|1060|80001|12|10.0.0.8|S|"
        "5.0.1.7|"
        "Debian 12|desk-01|trader|PC-ST|001122AABBCC|I|5.0std_login|")},
    {"PackQueryTradeAccountInfo", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // These eight fields, with the same values, also make up the requests 1528, 1535 and 1017
         // below; only the function number tells the four packets apart. The station keeps its
         // semicolon and what follows it.
         TPreParePack::PackQueryTradeAccountInfo(p, h, TestUserInfo());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "check_field||7|STATION;001122AABBCC|0|1500|12345|pw1|8249560317|")},
    {"PackGetMarginSettings", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // Exchange, contract and hold date go out as empty values, not as zeros, so four bars
         // follow pw1. request_num is 200, and the position string loses its trailing blank.
         QueryInput input = TestQuery();
         FixedText::write(input.positionStr, "F3cu1001 ");
         TPreParePack::PackGetMarginSettings(p, h, input);
     },
     F1("0013|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "futu_exch_type|contract_code|hold_date|request_num|futu_position_str|check_field||7|ST1|0|"
        "1510|12345|"
        "pw1||||200|F3cu1001|8249560317|")},
    {"PackGetExchangeTime", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackGetExchangeTime(p, h, TestUserInfo());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "check_field||7|STATION;001122AABBCC|0|1528|12345|pw1|8249560317|")},
    {"PackGetCfmmcKey", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // One field more than the plain account query: op_branch_no, with value 0, stands before
         // op_entrust_way.
         TPreParePack::PackGetCfmmcKey(p, h, TestUserInfo());
     },
     F1("0009|00000001|identity_type|op_branch_no|op_entrust_way|op_station|branch_no|function_id|"
        "fund_account|"
        "password|check_field||0|7|STATION;001122AABBCC|0|1532|12345|pw1|8249560317|")},
    {"PackQueryReservedIdentity", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackQueryReservedIdentity(p, h, TestUserInfo());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|"
        "check_field||7|STATION;001122AABBCC|0|1535|12345|pw1|8249560317|")},
    {"PackUnionAuthQuery", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead&) { TPreParePack::PackUnionAuthQuery(p, TestUserInfo()); },
     F1("0006|00000001|op_station|auth_op_station|terminal_way|app_system_id|app_user_id|auth_"
        "product_type|"
        "STATION;001122AABBCC||1000|1|C001||")},
    {"PackUnionAuthLogout", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // After its first four bytes a Format2 literal holds big-endian numbers: 5 fields, 1 row,
         // then the length of all that follows this 16-byte block. Here 0x75 is 117, made of 92
         // bytes of field descriptions and 25 bytes of values. A description is the name, a zero
         // byte, the type letter and five more bytes, so op_station takes 10 + 7 = 17. Unlike the
         // union query, op_station carries the trade server here and not the station text.
         char authId[21] = {};
         FixedText::write(authId, " AUTH-77 ");
         TPreParePack::PackUnionAuthLogout(p, authId, TestUserInfo());
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x05\x00\x00\x00\x01\x00\x00\x00\x75\x00\x00\x00\x00", 16) +
         std::string("op_station\0S\x00\x00\x01\x00\x00", 17) +
         std::string("auth_op_station\0S\x00\x00\x01\x00\x00", 22) +
         std::string("terminal_way\0S\x00\x00\x01\x00\x00", 19) +
         std::string("auth_id\0S\x00\x00\x01\x00\x00", 14) +
         std::string("app_system_id\0S\x00\x00\x01\x00\x00", 20) +
         std::string("10.9.8.7\0\0"
                     "1000\0"
                     "AUTH-77\0"
                     "1\0",
                     25)},
    {"PackQuoteCodes", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // Each code becomes a row of its own that repeats the push type, giving 3 rows and 17 +
         // 20 + 29 = 66 bytes, which is 0x42. The codes are not checked: a1105x passes as it is.
         // Every literal with zero bytes needs its explicit length, since a string built from the
         // bare pointer would end at the first zero.
         TPreParePack::PackQuoteCodes(p, {"a1105", "IF1109", "a1105x"}, 16);
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x42\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) +
         std::string("16\0"
                     "a1105\0"
                     "16\0"
                     "IF1109\0"
                     "16\0"
                     "a1105x\0",
                     29)},
    {"PackQuoteCodesCombinations", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // With push type 18 the list version names its code field arbicontract_id instead of
         // contract_code. The longer name makes the description 22 bytes, so the total is 17 + 22
         // + 15 = 54, or 0x36.
         TPreParePack::PackQuoteCodes(p, {"a1105&a1109"}, 18);
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x36\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("arbicontract_id\0S\x00\x00\x00\x40\x00", 22) +
         std::string("18\0"
                     "a1105&a1109\0",
                     15)},
    {"PackQuoteCodeAllCombinations", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) { TPreParePack::PackQuoteCode(p, "*", 18); },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x2a\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) +
         std::string("18\0"
                     "*\0",
                     5)},
    {"PackSubscribeAccountsTradeReturns", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // An entry may carry a branch after a semicolon: "8001;12" gives branch 12 and account
         // 8001, while "8002" gives branch 0. The branch comes before the account in the row, the
         // reverse of the entry. Keep the values in separate literals: in "17\012" the compiler
         // would read \012 as one octal escape and lose the zero byte.
         TPreParePack::PackSubscribeAccountsTradeReturns(p, {"8001;12", "8002"});
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00\x49\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("branch_no\0I\x00\x00\x00\x14\x00", 16) +
         std::string("fund_account\0S\x00\x00\x00\x40\x00", 19) +
         std::string("17\0"
                     "12\0"
                     "8001\0"
                     "17\0"
                     "0\0"
                     "8002\0",
                     21)},
    {"PackSubscribeSystemMessagesForEverybody", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // Both arguments are "0", so this row cannot show which one is the account and which the
         // branch. The layout is that of the trade return subscription, with push type 19 in place
         // of 17.
         TPreParePack::PackSubscribeSystemMessages(p, "0", "0");
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00\x3b\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("branch_no\0I\x00\x00\x00\x14\x00", 16) +
         std::string("fund_account\0S\x00\x00\x00\x40\x00", 19) +
         std::string("19\0"
                     "0\0"
                     "0\0",
                     7)},
    {"PackSubscribeTradeReturns", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // Account first, branch second. The branch "x7" is no number and goes out as 0, while the
         // account is a text field here and keeps its leading zeros.
         TPreParePack::PackSubscribeTradeReturns(p, "00012345", "x7");
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00\x42\x00\x00\x00\x00", 16) +
         std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
         std::string("branch_no\0I\x00\x00\x00\x14\x00", 16) +
         std::string("fund_account\0S\x00\x00\x00\x40\x00", 19) +
         std::string("17\0"
                     "0\0"
                     "00012345\0",
                     14)},
    {"PackQuoteSnapshots", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // Snapshots have no issue_type column: one field and one row per code, 20 + 12 = 32
         // bytes, or 0x20.
         TPreParePack::PackQuoteSnapshots(p, {"a1105", "b1109"});
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x20\x00\x00\x00\x00", 16) +
         std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) +
         std::string("a1105\0"
                     "b1109\0",
                     12)},
    {"PackArbitQuoteSnapshots", TBizFormat::Format2,
     [](TBizPacker& p, const RequestHead&) {
         // Same shape as the plain snapshots, but the field is arbicontract_id and the text
         // travels whole, inner blank and ampersand included.
         TPreParePack::PackArbitQuoteSnapshots(p, {"SPD a1105&a1109"});
     },
     std::string("\x21\x01\x03\x00", 4) +
         std::string("\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x26\x00\x00\x00\x00", 16) +
         std::string("arbicontract_id\0S\x00\x00\x00\x40\x00", 22) +
         std::string("SPD a1105&a1109\0", 16)},
    {"PackQueryProxyGroup", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         TPreParePack::PackQueryProxyGroup(p, h, TestUserInfo());
     },
     F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|check_field||7|STATION;001122AABBCC|0|1017|12345|pw1|8249560317|")},
    {"PackCheckProxyClient", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // Account and password come from the arguments, not from the user record, which gives
         // only the station: 80003 and 555555 appear where other rows have 12345 and pw1. All four
         // arguments are trimmed, and the third becomes combine_password.
         TPreParePack::PackCheckProxyClient(p, h, TestUserInfo(), " 80003 ", "555555 ",
                                            " 123456053053053", " 8 ");
     },
     F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|combine_password|combine_no|check_field||7|STATION;001122AABBCC|0|1058|80003|"
        "555555|123456053053053|8|8249560317|")},
    {"PackSetProxyGroup", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // The group name 00012345 is text and keeps its zeros, unlike the account 12345 earlier
         // in the packet. The caller passes no remark, yet eight GBK bytes are sent as one, the
         // same bytes as the remark in the next row. The last argument becomes action_in, and
         // combine_status is 0.
         TPreParePack::PackSetProxyGroup(p, h, TestUserInfo(), "0", "00012345", 1);
     },
     F1("0013|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|check_field|combine_no|combine_name|combine_status|remark|action_in||7|"
        "STATION;001122AABBCC|12|1063|12345|pw1|8249560317|0|00012345|0|"
        "\xBF\xCD\xBB\xA7\xD4\xF6\xBC\xD3|1|")},
    {"PackAddProxyGroupAccount", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // Here the remark is the caller's: it is trimmed and turned into GBK. The account to add
         // goes into fund_account_proxy, while fund_account stays that of the logged-in user.
         TPreParePack::PackAddProxyGroupAccount(p, h, TestUserInfo(), "8", " 80003 ", " 客户增加 ");
     },
     F1("0011|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|check_field|combine_no|fund_account_proxy|remark||7|STATION;001122AABBCC|12|1064|"
        "12345|pw1|8249560317|8|80003|\xBF\xCD\xBB\xA7\xD4\xF6\xBC\xD3|")},
    {"PackDeleteProxyGroupAccount", TBizFormat::Format1,
     [](TBizPacker& p, const RequestHead& h) {
         // A group number that is no whole number travels as 0.
         TPreParePack::PackDeleteProxyGroupAccount(p, h, TestUserInfo(), "G8", "80003");
     },
     F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "password|check_field|combine_no|fund_account_proxy||7|STATION;001122AABBCC|12|1065|12345|"
        "pw1|8249560317|0|80003|")},
};

// Each row gets a fresh host and packer, so no row depends on what an earlier one packed or on the
// order in which they run.
TEST_P(GoldenPackets, PacksTheExactBytes) {
    const GoldenRow& row = GetParam();
    FakeCommHost host;
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(row.format);
    // The one fake serves as both arguments from which the head is made.
    row.pack(*packer, TFuturesZ4Comm::HeadOf(host, host));
    // The length has to be passed along, because Format2 packets contain zero bytes and would be
    // cut short as a plain C string.
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()), row.expected) << row.routine;
}

INSTANTIATE_TEST_SUITE_P(LoginAccountStartup, GoldenPackets, ::testing::ValuesIn(kGoldenRows),
                         [](const ::testing::TestParamInfo<GoldenRow>& info) {
                             // GoogleTest accepts only unique names made of letters, digits and
                             // underscores. That is why the second row for PackQuoteCodes has a
                             // longer routine text than the method it calls.
                             return std::string(info.param.routine);
                         });

// The system-message query carries the password enciphered with a random key:
// the bytes around it are fixed, the field deciphers to the trimmed password and
// differs between two requests.
TEST(PackQuerySystemMessages, EnciphersThePasswordAnewEachTime) {
    FakeCommHost host;
    std::string ciphers[2];
    for (std::string& cipher : ciphers) {
        const auto packer = CreateBizPacker(TBizFormat::Format1);
        QueryInput input = TestQuery();
        FixedText::write(input.password, " pw1 ");
        // The blanks written around the password above are trimmed before enciphering, as the
        // deciphered pw1 shows.
        TPreParePack::PackQuerySystemMessages(*packer, TFuturesZ4Comm::HeadOf(host, host), input);
        const auto reader = CreateBizUnpacker(TBizFormat::Format1);
        reader->Open(packer->GetBuffer(), packer->GetLength());
        // The cipher is read back from the packet and then placed into the expected text, so every
        // other byte is still compared exactly, although this one value cannot be known in
        // advance.
        cipher = reader->GetField(std::string_view("combine_password"))->AsString();
        const std::string bytes(packer->GetBuffer(), packer->GetLength());
        const std::string expected = F1("0011|00000001|identity_type|op_entrust_way|op_station|"
                                        "branch_no|function_id|fund_account|"
                                        "combine_password|combine_no|check_type|valid_date|check_"
                                        "field||7|ST1|0|1016|12345|") +
                                     cipher + F1("|0|1|20240105|8249560317|");
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(DecryptText(cipher), "pw1");
    }
    // Equal ciphers here would mean that both requests used the same key, which the deciphering
    // check alone would not reveal.
    EXPECT_NE(ciphers[0], ciphers[1]);
}

TEST(PackClientInfo, LogoutDiffersOnlyInLoginNumberAndRemark) {
    FakeCommHost host;
    TClientMachine::SetSource([] { return ClientMachineInfo{"1.0.0.0", "Linux", "pc", "u"}; });
    const auto login = CreateBizPacker(TBizFormat::Format1);
    const auto logout = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackClientInfo(*login, TFuturesZ4Comm::HeadOf(host, host), 'S', 'I',
                                 "5.0std_login");
    TPreParePack::PackClientInfo(*logout, TFuturesZ4Comm::HeadOf(host, host), 'S', 'O',
                                 "5.0Std Logout");
    // The source is cleared before the first assertion, since a failing ASSERT leaves the test at
    // once and would otherwise leave it set for later ones.
    TClientMachine::SetSource({});
    std::string in(login->GetBuffer(), login->GetLength());
    const std::string out(logout->GetBuffer(), logout->GetLength());
    const std::string tail = F1("|I|5.0std_login|");
    // Must stop the test on failure: the replacement below cuts by length, and with a different
    // ending it would overwrite bytes that belong to other fields.
    ASSERT_EQ(in.substr(in.size() - tail.size()), tail);
    in.replace(in.size() - tail.size(), tail.size(), F1("|O|5.0Std Logout|"));
    EXPECT_EQ(in, out);
}

TEST(PackLogin, ClientNumberLoginSendsTypeSixAndTheNumber) {
    FakeCommHost host;
    // The host's login type travels as input_content, which is 1 in the golden login row. The
    // account is then a client number with a letter in it, which an integer field would turn into
    // 0, but account_content is text and keeps it.
    host.loginType = "6";
    PluginUserInfo info = TestUserInfo();
    FixedText::write(info.fundAccount, "C778899");
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackLogin(*packer, TFuturesZ4Comm::HeadOf(host, host), info);
    const auto reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(packer->GetBuffer(), packer->GetLength());
    EXPECT_EQ(reader->GetField(std::string_view("input_content"))->AsString(), "6");
    EXPECT_EQ(reader->GetField(std::string_view("account_content"))->AsString(), "C778899");
    // A login has no check value, and its account travels under account_content alone.
    EXPECT_FALSE(reader->FieldExists("check_field"));
    EXPECT_FALSE(reader->FieldExists("fund_account"));
}

// Integer fields filled from texts.
TEST(TextToInt, ConvertsAsTheIntegerFieldsNeed) {
    // Blanks around a number are ignored and a sign is accepted, but text that is not a number as
    // a whole gives 0: "12a" is not read as 12. Values past 32 bits are kept, such as 3000000000.
    // 9223372036854775808 is one more than a signed 64-bit integer can hold and gives 0 instead of
    // wrapping or being capped. A caller cannot tell such a 0 from a real one.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"00012345", 12345},
        {" 42 ", 42},
        {"", 0},
        {"12a", 0},
        {"2147483647", 2147483647},
        {"3000000000", 3000000000},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 99999999999},
        {"999999999999999999", 999999999999999999}, // an 18-digit fund account
        {"9223372036854775808", 0},
        {"+7", 7},
        {"-", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TPreParePack::TextToInt(text), expected) << text;
    }
}

// Only what does not depend on the record is left: 7, the function number and the check value. An
// empty account becomes 0 because its field is an integer, whereas station and password stay
// empty.
TEST(PackHead, ClearedRecordSendsEmptyStationZeroAccountEmptyPassword) {
    FakeCommHost host;
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackQueryTradeAccountInfo(*packer, TFuturesZ4Comm::HeadOf(host, host),
                                            PluginUserInfo{});
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()),
              F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_"
                 "account|"
                 "password|check_field||7||0|1500|0||8249560317|"));
}

// Every byte of these arrays is filled, so no zero byte marks the end. Reading has to stop at the
// array's size, or it would run on into the next member of the record and the lengths below, 16,
// 16 and 40, would not hold. The sixteen ones also show that fund_account is not squeezed into 32
// bits.
TEST(PackHead, FullWidthFieldsWithoutTerminatorAreReadToTheirWidth) {
    FakeCommHost host;
    host.checkValue = "31415926535897932384";
    PluginUserInfo info{};
    std::memset(info.fundAccount, '1', sizeof info.fundAccount); // 16 digits, past 32 bits
    std::memset(info.password, 'p', sizeof info.password);
    std::memset(info.opStation, 'S', sizeof info.opStation);
    std::memset(info.clientId, 'C', sizeof info.clientId);
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackGetExchangeTime(*packer, TFuturesZ4Comm::HeadOf(host, host), info);
    const auto reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(packer->GetBuffer(), packer->GetLength());
    EXPECT_EQ(reader->GetField(std::string_view("fund_account"))->AsString(), std::string(16, '1'));
    EXPECT_EQ(reader->GetField(std::string_view("password"))->AsString(), std::string(16, 'p'));
    EXPECT_EQ(reader->GetField(std::string_view("op_station"))->AsString(), std::string(40, 'S'));
    // Declared S15, the whole check value still travels.
    EXPECT_EQ(reader->GetField(std::string_view("check_field"))->AsString(),
              "31415926535897932384");
}

} // namespace

// Only the quote push types have a code field; any other type packs nothing at all.
TEST(PackQuoteCodes, OtherPushTypeLeavesThePackerAsItWas) {
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format2);
    // The packer is given content first. On an empty one the test could not tell a call that does
    // nothing from one that clears the buffer.
    TPreParePack::PackQuoteSnapshots(*packer, {"a1105"});
    // A copy, because a later call may change the packer's own buffer.
    const std::string before(packer->GetBuffer(), packer->GetLength());
    // 17 is the push type of the trade return rows above, which are keyed by branch and account
    // and not by code.
    TPreParePack::PackQuoteCodes(*packer, {"a1105", "a1109"}, 17);
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()), before);
}
