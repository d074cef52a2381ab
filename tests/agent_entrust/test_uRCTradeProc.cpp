/*
 * Packs requests with fixed inputs and compares the result with packets written out in full, so a
 * changed field name, order, count or value fails a test. Source() stands for the logged-in agent,
 * and Packed() runs one TPreParePack routine on a new format-1 packer and returns its bytes. The
 * parameterised suite walks through kGoldenRows. The plain tests after it read single fields back
 * to cover rules that one golden row cannot show, such as month lengths, empty filters, text that
 * is no number and a separator inside a value.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "uRCTradeProc.h"

namespace {

// The values differ from one another so that a swapped field shows up in the expected bytes. The
// blanks around the agent number must be gone when it is sent as combine_no 8. The branch number
// 12 is expected in the PackAgentEntrusts row alone; the other rows expect branch 0.
AgentRequestSource Source() {
    AgentRequestSource source;
    source.station = "PC-ST;001122AABBCC";
    source.agentAccount = "80008";
    source.agentPassword = "888888";
    source.checkValue = "8249560317";
    source.branchNo = "12";
    source.channel = "7";
    source.agentNumber = " 8 ";
    source.languageId = 2052;
    return source;
}

// The blanks in account, password and account group are deliberate input: the golden row expects
// them trimmed. The bar at the end of the account group is data and has to survive, so
// "80003|80002| " becomes "80003|80002|".
CombineOrder TradeProcGroupOrder() {
    CombineOrder order{};
    FixedText::write(order.account, "80008 ");
    FixedText::write(order.password, " 888888");
    order.groupNo = 2;
    order.orderType = 2;
    FixedText::write(order.contractCode, "cu2501");
    FixedText::write(order.entrustBs, "1");
    FixedText::write(order.futuresDirection, "1");
    FixedText::write(order.price, "73500");
    FixedText::write(order.amount, "6");
    FixedText::write(order.hedgeType, "0");
    FixedText::write(order.accountGroup, "80003|80002| ");
    return order;
}

// The order carries its own station, but the packet must show the one from AgentRequestSource, so
// NOT-SENT would reveal a routine that takes it from the order. Account and password have a blank
// on one side each and are expected without it.
OrderInput SingleOrder() {
    OrderInput order{};
    FixedText::write(order.fund_account, " 80001");
    FixedText::write(order.password, "111111 ");
    FixedText::write(order.op_station, "NOT-SENT");
    FixedText::write(order.contract_code, "cu2501");
    FixedText::write(order.entrust_bs, "2");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, "73600");
    FixedText::write(order.entrust_amount, "3");
    FixedText::write(order.hedge_type, "0");
    FixedText::write(order.futures_account, "SH80001");
    return order;
}

// One expected packet. The routine name also becomes the suffix of the test name, so it has to be
// unique in the table and made of characters that GoogleTest accepts there.
struct GoldenRow {
    const char* routine;
    std::function<void(TBizPacker&, const AgentRequestSource&)> pack;
    std::string expected;
};

// Must stay above kGoldenRows: both are built at start-up in the order they stand in the file, and
// the rows append to this string. PackOrder spells its names out instead, because batch_no comes
// between op_station and branch_no there.
const std::string kHead = "identity_type|op_entrust_way|op_station|branch_no|function_id|"
                          "fund_account|password|";

// A packet is the field count, the row count, the names and then the values, with each bar in F1
// standing for a separator. PackGroupInfo has the seven names of kHead plus check_field, hence
// 0008, and its values open with a bar because identity_type is empty. A new field therefore means
// a new count, a name and a value at the same position. PackGroupAdd also pins the encoding: the
// three characters of the group name leave as six GBK bytes.
const GoldenRow kGoldenRows[] = {
    {"PackGroupInfo", [](TBizPacker& p, const auto& s) { TPreParePack::PackGroupInfo(p, s); },
     F1("0008|00000001|" + kHead + "check_field|" +
        "|7|PC-ST;001122AABBCC|0|1017|80008|888888|8249560317|")},
    {"PackClientCheck",
     [](TBizPacker& p, const auto& s) {
         // The client being checked takes the place of the agent in fund_account and password; the
         // agent appears only through its number in combine_no. The three arguments are padded
         // with blanks to show that they are trimmed.
         TPreParePack::PackClientCheck(p, s, " 80003 ", " 555555", " 112233053053053 ");
     },
     F1("0010|00000001|" + kHead + "combine_password|combine_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1058|80003|555555|112233053053053|8|8249560317|")},
    {"PackGroupAdd",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackGroupAdd(p, s, "3", "期货组", "2"); },
     F1("0012|00000001|" + kHead + "combine_no|group_no|group_name|futu_base_type|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1018|80008|888888|8|3|\xC6\xDA\xBB\xF5\xD7\xE9|2|8249560317|")},
    {"PackGroupModify",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackGroupModify(p, s, "3", "AB", "1"); },
     F1("0012|00000001|" + kHead + "combine_no|group_no|group_name|futu_base_type|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1019|80008|888888|8|3|AB|1|8249560317|")},
    {"PackGroupDelete",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackGroupDelete(p, s, "3"); },
     F1("0010|00000001|" + kHead + "combine_no|group_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1020|80008|888888|8|3|8249560317|")},
    {"PackMemberAdd",
     [](TBizPacker& p, const auto& s) {
         // The agent signs the request with its own account, while the member travels in
         // fund_account_join. The last two arguments, 3 and 4, land in futu_base_ratio and
         // order_no in that order.
         TPreParePack::PackMemberAdd(p, s, "1", "80003", "3", "4");
     },
     F1("0013|00000001|" + kHead +
        "combine_no|group_no|fund_account_join|futu_base_ratio|order_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1022|80008|888888|8|1|80003|3|4|8249560317|")},
    {"PackMemberModify",
     [](TBizPacker& p, const auto& s) {
         // The layout is the same as for PackMemberAdd, so the function number, 1023 instead of
         // 1022, is what tells a change from an addition.
         TPreParePack::PackMemberModify(p, s, "1", "80003", "5", "2");
     },
     F1("0013|00000001|" + kHead +
        "combine_no|group_no|fund_account_join|futu_base_ratio|order_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1023|80008|888888|8|1|80003|5|2|8249560317|")},
    {"PackMemberDelete",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackMemberDelete(p, s, "1", "80003"); },
     F1("0011|00000001|" + kHead + "combine_no|group_no|fund_account_join|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1024|80008|888888|8|1|80003|8249560317|")},
    {"PackCheckCode",
     [](TBizPacker& p, const auto& s) {
         // The account fills fund_account in the head; futu_exch_type and futures_account are
         // still named but sent empty, which gives the two neighbouring separators around cu2501.
         TPreParePack::PackCheckCode(p, s, "cu2501", "80001", "111111");
     },
     F1("0011|00000001|" + kHead + "futu_exch_type|contract_code|futures_account|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1002|80001|111111||cu2501||8249560317|")},
    {"PackCheckPrice",
     [](TBizPacker& p, const auto& s) {
         // The price text 73500 is sent with three decimals as 73500.000. It stands before
         // hedge_type here but after it in PackGroupOrder, so the two lists can't be shared.
         TPreParePack::PackCheckPrice(p, s, "cu2501", "1", "2", "73500", "0", "80001", "111111");
     },
     F1("0014|00000001|" + kHead +
        "futu_exch_type|contract_code|entrust_bs|futures_direction|futu_entrust_price|"
        "hedge_type|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1003|80001|111111||cu2501|1|2|73500.000|0|8249560317|")},
    {"PackGroupOrder",
     [](TBizPacker& p, const auto& s) {
         // The account group follows check_field and is joined outside F1, since its bars are part
         // of the value and must not turn into separators. Only the last bar, which ends the
         // field, goes through F1.
         TPreParePack::PackGroupOrder(p, s, TradeProcGroupOrder());
     },
     F1("0019|00000001|" + kHead +
        "combine_no|group_no|contract_code|entrust_bs|futures_direction|hedge_type|"
        "futu_entrust_price|entrust_amount|futu_base_type|fund_account_main|check_field|"
        "account_group|" +
        "|7|PC-ST;001122AABBCC|0|1026|80008|888888|8|2|cu2501|1|1|0|73500.000|6|2|80008|"
        "8249560317|") +
         "80003|80002|" + F1("|")},
    {"PackOrder",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackOrder(p, s, SingleOrder(), "501"); },
     F1("0018|00000001|identity_type|op_entrust_way|op_station|batch_no|branch_no|function_id|"
        "fund_account|password|futures_account|futu_exch_type|contract_code|entrust_bs|"
        "futures_direction|futu_entrust_price|entrust_amount|hedge_type|futu_entrust_type|"
        "check_field|"
        "|7|PC-ST;001122AABBCC|501|0|1004|80001|111111|SH80001||cu2501|2|1|73600.000|3|0|5|"
        "8249560317|")},
    {"PackCancel",
     [](TBizPacker& p, const auto& s) {
         // A single order is cancelled under the client's account by its entrust number. In the
         // group cancel that follows, combine_no holds the batch 501 and not the agent number 8.
         TPreParePack::PackCancel(p, s, "1234", "80001", "111111");
     },
     F1("0009|00000001|" + kHead + "entrust_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1005|80001|111111|1234|8249560317|")},
    {"PackGroupCancel",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackGroupCancel(p, s, "501"); },
     F1("0010|00000001|" + kHead + "combine_type|combine_no|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1027|80008|888888|5|501|8249560317|")},
    {"PackAgentEntrusts",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackAgentEntrusts(p, s, "99999999"); },
     F1("0013|00000001|" + kHead +
        "futu_exch_type|contract_code|request_num|position_str|combine_no|check_field|" +
        "|7|PC-ST;001122AABBCC|12|1511|80008|888888|||50|99999999|8|8249560317|")},
    {"PackEntrustDetails",
     [](TBizPacker& p, const auto& s) {
         // The status filter loses its blanks and goes out as 0123. The batch 501 comes after the
         // position, which is empty here but still takes up its place among the values.
         TPreParePack::PackEntrustDetails(p, s, "501", "", " 0123 ");
     },
     F1("0014|00000001|" + kHead +
        "en_entrust_status|query_direction|request_num|position_str|batch_no|"
        "futu_entrust_type|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1524|80008|888888|0123|1|200||501|5|8249560317|")},
    {"PackEntrusts",
     [](TBizPacker& p, const auto& s) {
         // The empty filter argument is replaced by the full list 0123456789CD. This row fixes
         // those characters, while the later filter test only compares with the AllStatuses
         // constant.
         TPreParePack::PackEntrusts(p, s, "80001", "111111", "99999999", "", "cu2501");
     },
     F1("0015|00000001|" + kHead +
        "futu_exch_type|futures_account|contract_code|en_entrust_status|query_direction|"
        "request_num|position_str|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1504|80001|111111|||cu2501|0123456789CD|1|50|99999999|"
        "8249560317|")},
    {"PackDeals",
     [](TBizPacker& p, const auto& s) {
         // The position goes into futu_position_str, not position_str as in the entrust queries.
         // The mode argument fills query_mode; query_direction is 1 here and in PackGroupDeals,
         // where the mode is 0.
         TPreParePack::PackDeals(p, s, "80001", "111111", "7001", "1", "");
     },
     F1("0015|00000001|" + kHead +
        "futu_exch_type|futures_account|contract_code|query_mode|query_direction|request_num|"
        "futu_position_str|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1506|80001|111111||||1|1|0|7001|8249560317|")},
    {"PackFunds",
     [](TBizPacker& p, const auto& s) { TPreParePack::PackFunds(p, s, "80001", "111111"); },
     F1("0009|00000001|" + kHead + "money_type|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1508|80001|111111|0|8249560317|")},
    {"PackPositions",
     [](TBizPacker& p, const auto& s) {
         // The flag is the sole source of action_in, expected as 1 for true. The futures account
         // is the last argument yet the second field after the head, so the call order says
         // nothing about the packet order.
         TPreParePack::PackPositions(p, s, "80001", "111111", "", "cu2501", true, "SH80001");
     },
     F1("0017|00000001|" + kHead +
        "futu_exch_type|futures_account|contract_code|entrust_bs|query_direction|query_mode|"
        "request_num|futu_position_str|action_in|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1503|80001|111111||SH80001|cu2501||0|0|0||1|8249560317|")},
    {"PackMoneyFlow",
     [](TBizPacker& p, const auto& s) {
         // Account, password and position are all padded, and the packet must hold 80001, 111111
         // and 77 without blanks.
         TPreParePack::PackMoneyFlow(p, s, " 80001 ", " 111111 ", " 77 ");
     },
     F1("0012|00000001|" + kHead +
        "money_type|query_direction|request_num|position_str|"
        "check_field|" +
        "|7|PC-ST;001122AABBCC|0|404|80001|111111|0|0|50|77|8249560317|")},
    {"PackGroupEntrusts",
     [](TBizPacker& p, const auto& s) {
         // The agent's own account stays in fund_account and the members travel together in
         // account_group, after check_field. Here the list is separated by commas, so the whole
         // value can go through F1.
         TPreParePack::PackGroupEntrusts(p, s, "80001,80002", "", "027-", "");
     },
     F1("0016|00000001|" + kHead +
        "futu_exch_type|futures_account|contract_code|en_entrust_status|query_direction|"
        "request_num|position_str|check_field|account_group|" +
        "|7|PC-ST;001122AABBCC|0|1540|80008|888888||||027-|1|50||8249560317|80001,80002|")},
    {"PackGroupDeals",
     [](TBizPacker& p, const auto& s) {
         // The contract is trimmed, and the empty position leaves its field empty in front of
         // check_field.
         TPreParePack::PackGroupDeals(p, s, "80001,80002", "", "0", " cu2501 ");
     },
     F1("0016|00000001|" + kHead +
        "futu_exch_type|futures_account|contract_code|query_mode|query_direction|request_num|"
        "futu_position_str|check_field|account_group|" +
        "|7|PC-ST;001122AABBCC|0|1541|80008|888888|||cu2501|0|1|0||8249560317|80001,80002|")},
    {"PackBillQuery",
     [](TBizPacker& p, const auto& s) {
         // A date inside the month is widened to the whole month: 20240215 gives 20240201 to
         // 20240229. The monthly type 2 becomes total_type, and the language 2052 comes from the
         // source, behind check_field.
         TPreParePack::PackBillQuery(p, s, "80001", "111111", 1, 20240215, 0, 2);
     },
     F1("0013|00000001|" + kHead +
        "begin_date|end_date|total_type|money_type|check_field|language_type|" +
        "|7|PC-ST;001122AABBCC|0|1521|80001|111111|20240201|20240229|2|0|8249560317|2052|")},
    {"PackBillConfirm",
     [](TBizPacker& p, const auto& s) {
         // Only the date is supplied; check_time is named and sent empty.
         TPreParePack::PackBillConfirm(p, s, "80001", "111111", "20240104");
     },
     F1("0010|00000001|" + kHead + "check_date|check_time|check_field|" +
        "|7|PC-ST;001122AABBCC|0|1008|80001|111111|20240104||8249560317|")},
};

// Runs one routine on a packer of its own, so nothing carries over between packets. The routine
// has to begin and end the packet itself, because the buffer is read as soon as it returns.
std::string Packed(const std::function<void(TBizPacker&, const AgentRequestSource&)>& pack,
                   const AgentRequestSource& source = Source()) {
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    pack(*packer, source);
    // Built from pointer and length, so a zero byte inside the packet would not cut the comparison
    // short.
    return std::string(packer->GetBuffer(), packer->GetLength());
}

class GoldenAgentPackets : public ::testing::TestWithParam<GoldenRow> {};

// Whole strings are compared, so the counts and the order of names and values matter as much as
// the values themselves.
TEST_P(GoldenAgentPackets, PacksTheExactBytes) {
    EXPECT_EQ(Packed(GetParam().pack), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Agent, GoldenAgentPackets, ::testing::ValuesIn(kGoldenRows),
                         [](const ::testing::TestParamInfo<GoldenRow>& info) {
                             return std::string(info.param.routine);
                         });

// One field of a packed request, read back.
std::string TradeProcFieldOf(const std::string& packet, const char* name) {
    // The name has to be one that the packet holds, because the result of GetField is used
    // directly. The value is returned as a string of its own, which stays valid after the reader
    // is gone.
    const auto reader = CreateBizUnpacker(TBizFormat::Format1);
    reader->Open(packet.data(), packet.size());
    return reader->GetField(std::string_view(name))->AsString();
}

// Bill type 0 keeps the given day and forces total_type to 0, whatever the monthly type is. Types
// 1 and 2 span the calendar month and pass the monthly type on.
TEST(AgentPackers, BillDatesFollowTheBillTypeAndTheMonthLength) {
    struct Case {
        int billType;
        std::int32_t date;
        int monthlyType;
        const char* begin;
        const char* end;
        const char* totalType;
    };
    // February covers three leap-year cases: 2024 divides by 4 and ends on the 29th, 2023 does not
    // and ends on the 28th, and 1900 divides by 100 but not by 400, so it ends on the 28th as
    // well. November 2000 adds a month of 30 days, entered by its last day.
    const Case cases[] = {
        {0, 20240215, 3, "20240215", "20240215", "0"}, // daily: the date twice, type 0
        {1, 20240215, 3, "20240201", "20240229", "3"}, // leap February
        {1, 20230210, 1, "20230201", "20230228", "1"},
        {2, 19000201, 1, "19000201", "19000228", "1"}, // a century is no leap year
        {1, 20001130, 1, "20001101", "20001130", "1"},
    };
    for (const Case& c : cases) {
        const std::string packet = Packed([&](TBizPacker& p, const AgentRequestSource& s) {
            TPreParePack::PackBillQuery(p, s, "80001", "111111", c.billType, c.date, 0,
                                        c.monthlyType);
        });
        // The date is added to the message because the loop would otherwise not tell which case
        // failed.
        EXPECT_EQ(TradeProcFieldOf(packet, "begin_date"), c.begin) << c.date;
        EXPECT_EQ(TradeProcFieldOf(packet, "end_date"), c.end) << c.date;
        EXPECT_EQ(TradeProcFieldOf(packet, "total_type"), c.totalType) << c.date;
    }
}

// Both entrust queries must follow the same rule: an empty filter becomes AllStatuses, and a given
// one such as 027- passes unchanged.
TEST(AgentPackers, AnEmptyStatusFilterAsksForEveryStatus) {
    for (const char* filter : {"", "027-"}) {
        const std::string expected = *filter ? filter : TPreParePack::AllStatuses;
        EXPECT_EQ(TradeProcFieldOf(Packed([&](TBizPacker& p, const AgentRequestSource& s) {
                                       TPreParePack::PackEntrusts(p, s, "80001", "1", "", filter,
                                                                  "");
                                   }),
                                   "en_entrust_status"),
                  expected);
        EXPECT_EQ(TradeProcFieldOf(Packed([&](TBizPacker& p, const AgentRequestSource& s) {
                                       TPreParePack::PackGroupEntrusts(p, s, "80001", "", filter,
                                                                       "");
                                   }),
                                   "en_entrust_status"),
                  expected);
    }
}

// The golden row for PackPositions covers true only; this adds false, which must be sent as 0 and
// not left empty.
TEST(AgentPackers, ThePositionFlagAsksForTheActionSwitch) {
    for (const bool flag : {true, false}) {
        EXPECT_EQ(TradeProcFieldOf(Packed([&](TBizPacker& p, const AgentRequestSource& s) {
                                       TPreParePack::PackPositions(p, s, "80001", "1", "", "", flag,
                                                                   "");
                                   }),
                                   "action_in"),
                  flag ? "1" : "0");
    }
}

// Three kinds of bad input end as 0: a leading letter in x8, a letter in G1 and an empty text. The
// valid order number 2 next to them must come through, which shows that one bad value does not
// spoil the others.
TEST(AgentPackers, NumbersThatAreNoNumbersTravelAsZero) {
    AgentRequestSource source = Source();
    source.agentNumber = "x8";
    const std::string packet = Packed(
        [](TBizPacker& p, const AgentRequestSource& s) {
            TPreParePack::PackMemberAdd(p, s, "G1", "80003", "", "2");
        },
        source);
    EXPECT_EQ(TradeProcFieldOf(packet, "combine_no"), "0");
    EXPECT_EQ(TradeProcFieldOf(packet, "group_no"), "0");
    EXPECT_EQ(TradeProcFieldOf(packet, "futu_base_ratio"), "0");
    EXPECT_EQ(TradeProcFieldOf(packet, "order_no"), "2");
}

TEST(AgentPackers, AValueThatWouldBreakThePacketSendsNothing) {
    // A separator byte inside a text would shift every later field.
    EXPECT_THROW(Packed([](TBizPacker& p, const AgentRequestSource& s) {
                     // The literal is split on purpose: written as one, the escape would swallow
                     // the B as another hex digit and give the single byte 0x1B instead of a
                     // separator followed by B.
                     TPreParePack::PackGroupAdd(p, s, "3", std::string("A\x01") + "B", "1");
                 }),
                 EBizPacketError);
}

} // namespace
