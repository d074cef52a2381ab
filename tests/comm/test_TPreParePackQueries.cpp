/*
 * Checks the packets TPreParePack builds for queries, byte for byte, and the date range it works
 * out for bills. Every packet case starts from the same filled QueryInput, optionally adjusted, so
 * a value missing from an expected packet shows that the routine ignores that input. The expected
 * texts are joined from a common head and the part particular to each query. Bill dates get a
 * separate table because month ends and leap years need more cases than the packets cover.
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

// Ends with a separator, so a row appends its own names directly. It must be defined before
// kQueryRows, which reads it during static initialization.
const std::string kHeadNames =
    "identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|password|";

// The first separator closes the last field name and the second stands for an empty identity_type.
// A row must therefore end its names without a separator: "check_field" plus this text gives
// "check_field||7|ST1|0|404|12345|pw1|" for function 404.
std::string HeadValues(int functionId) {
    return "||7|ST1|0|" + std::to_string(functionId) + "|12345|pw1|";
}

// Fills more inputs than any single query sends. The position text carries blanks and must arrive
// as P00042. The fund account loses its leading zeros, but the futures account 0099887766 keeps
// them in PackQueryHolds.
QueryInput QueryTestQuery() {
    QueryInput input{};
    FixedText::write(input.fundAccount, "00012345");
    FixedText::write(input.password, "pw1");
    FixedText::write(input.opStation, "ST1");
    FixedText::write(input.positionStr, " P00042 ");
    FixedText::write(input.contractCode, "c2405");
    FixedText::write(input.statusFilter, "0125");
    FixedText::write(input.futuresAccount, "0099887766");
    input.date = 20240101;
    input.endDate = 20240131;
    input.actionIn = 1;
    input.queryMode = 3;
    input.exchangeNo = 3;
    return input;
}

using PackFn = void (*)(TBizPacker&, const RequestHead&, const QueryInput&);

// The query routines share one signature, so a plain function pointer is enough here. The adjust
// step is optional and may be left empty.
struct QueryGoldenRow {
    const char* routine;
    PackFn pack;
    std::function<void(QueryInput&)> adjust;
    std::string expected;
};

// Watch which inputs are replaced by fixed values. queryMode 3 reaches PackQueryTrades, yet
// PackQueryHolds and PackQueryHistoryTrades send 0. PackQueryEntrusts asks for 50 rows of c2405,
// PackQueryEntrustsAll for 1000 with no contract. PackQueryHistoryTransfers sends neither station
// nor position, and action_in 0 despite the input's 1.
const QueryGoldenRow kQueryRows[] = {
    {"PackQueryFundFlow",
     &TPreParePack::PackQueryFundFlow,
     {},
     F1("0012|00000001|" + kHeadNames +
        "money_type|query_direction|request_num|position_str|check_field" + HeadValues(404) +
        "0|0|50|P00042|8249560317|")},
    {"PackQueryHistoryTransfers",
     &TPreParePack::PackQueryHistoryTransfers,
     {},
     F1("0016|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|fund_account|"
        "op_branch_no|bank_password|start_date|end_date|action_in|entrust_no|query_direction|"
        "request_num|position_str|check_field||7||0|418|12345|0||20240101|20240131|0|0|0|1000||"
        "8249560317|")},
    {"PackQueryHolds",
     &TPreParePack::PackQueryHolds,
     {},
     F1("0017|00000001|" + kHeadNames +
        "futu_exch_type|futures_account|contract_code|entrust_bs|query_direction|query_mode|"
        "request_num|futu_position_str|action_in|check_field" +
        HeadValues(1503) + "|0099887766|c2405||0|0|0|P00042|1|8249560317|")},
    {"PackQueryEntrusts",
     &TPreParePack::PackQueryEntrusts,
     {},
     F1("0015|00000001|" + kHeadNames +
        "futu_exch_type|futures_account|contract_code|en_entrust_status|query_direction|"
        "request_num|position_str|check_field" +
        HeadValues(1504) + "||c2405|0125|1|50|P00042|8249560317|")},
    {"PackQueryEntrustsAll",
     &TPreParePack::PackQueryEntrustsAll,
     {},
     F1("0015|00000001|" + kHeadNames +
        "futu_exch_type|futures_account|contract_code|en_entrust_status|query_direction|"
        "request_num|position_str|check_field" +
        HeadValues(1504) + "|||0125|1|1000|P00042|8249560317|")},
    {"PackQueryHistoryEntrusts",
     &TPreParePack::PackQueryHistoryEntrusts,
     {},
     F1("0017|00000001|" + kHeadNames +
        "futu_exch_type|futures_account|contract_code|begin_date|end_date|en_entrust_status|"
        "query_direction|request_num|position_str|check_field" +
        HeadValues(1505) + "|||20240101|20240131|0125|1|50|P00042|8249560317|")},
    {"PackQueryTrades",
     &TPreParePack::PackQueryTrades,
     {},
     F1("0015|00000001|" + kHeadNames +
        "futu_exch_type|futures_account|contract_code|query_mode|query_direction|request_num|"
        "futu_position_str|check_field" +
        HeadValues(1506) + "||c2405|3|1|0|P00042|8249560317|")},
    {"PackQueryHistoryTrades",
     &TPreParePack::PackQueryHistoryTrades,
     {},
     F1("0017|00000001|" + kHeadNames +
        "begin_date|end_date|futu_exch_type|futures_account|contract_code|query_mode|"
        "query_direction|request_num|position_str|check_field" +
        HeadValues(1507) + "20240101|20240131||||0|1|50|P00042|8249560317|")},
    {"PackQueryFund",
     &TPreParePack::PackQueryFund,
     {},
     F1("0009|00000001|" + kHeadNames + "money_type|check_field" + HeadValues(1508) +
        "0|8249560317|")},
    {"PackQueryBillMonthly", &TPreParePack::PackQueryBill,
     [](QueryInput& input) {
         // A monthly bill turns 15 February 2024 into 20240201 to 20240229 and passes totalType
         // and frameNo on.
         input.billPeriod = 1;
         input.date = 20240215;
         input.totalType = 2;
         input.frameNo = 3;
     },
     F1("0014|00000001|" + kHeadNames +
        "begin_date|end_date|total_type|money_type|vc_frame|check_field|language_type" +
        HeadValues(1521) + "20240201|20240229|2|0|3|8249560317|2052|")},
    {"PackQueryBillDaily", &TPreParePack::PackQueryBill,
     [](QueryInput& input) {
         // For a daily bill both dates are the given day, and totalType 2 is sent as 0. In both
         // bill packets language_type comes after check_field, which is last in the other queries.
         input.billPeriod = 0;
         input.date = 20240215;
         input.totalType = 2;
     },
     F1("0014|00000001|" + kHeadNames +
        "begin_date|end_date|total_type|money_type|vc_frame|check_field|language_type" +
        HeadValues(1521) + "20240215|20240215|0|0|0|8249560317|2052|")},
    {"PackQueryArbitContracts",
     &TPreParePack::PackQueryArbitContracts,
     {},
     F1("0010|00000001|" + kHeadNames + "request_num|futu_exch_type|check_field" +
        HeadValues(1533) + "1000|F3|8249560317|")},
};

class QueryGoldenPackets : public ::testing::TestWithParam<QueryGoldenRow> {};

TEST_P(QueryGoldenPackets, PacksTheExactBytes) {
    const QueryGoldenRow& row = GetParam();
    FakeCommHost host;
    QueryInput input = QueryTestQuery();
    // Calling an empty std::function throws, so rows without an adjustment skip the call.
    if (row.adjust) {
        row.adjust(input);
    }
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    row.pack(*packer, TFuturesZ4Comm::HeadOf(host, host), input);
    EXPECT_EQ(std::string(packer->GetBuffer(), packer->GetLength()), row.expected) << row.routine;
}

INSTANTIATE_TEST_SUITE_P(Queries, QueryGoldenPackets, ::testing::ValuesIn(kQueryRows),
                         [](const ::testing::TestParamInfo<QueryGoldenRow>& info) {
                             return std::string(info.param.routine);
                         });

struct BillRangeCase {
    std::int32_t period;
    std::int32_t date;
    std::int32_t begin;
    std::int32_t end;
};

TEST(BillDateRange, MonthlyBillsSpanTheWholeMonthLeapYearsCounted) {
    // Century years are the awkward ones: 2000 is a leap year and ends February on the 29th, 1900
    // is not and ends it on the 28th. Periods 1 and 2 both widen to the whole month, while period
    // 0 returns the date unchanged at both ends.
    const BillRangeCase cases[] = {
        {1, 20240215, 20240201, 20240229}, {1, 20230215, 20230201, 20230228},
        {1, 20000210, 20000201, 20000229}, {1, 19000210, 19000201, 19000228},
        {2, 20241205, 20241201, 20241231}, {1, 20240430, 20240401, 20240430},
        {0, 20240215, 20240215, 20240215},
    };
    for (const BillRangeCase& c : cases) {
        const auto [begin, end] = TPreParePack::BillDateRange(c.period, c.date);
        EXPECT_EQ(begin, c.begin) << c.date;
        EXPECT_EQ(end, c.end) << c.date;
    }
}

} // namespace
