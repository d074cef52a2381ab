/*
 * Packs the queries for funds, positions, orders, trades, transfers, bills and arbitrage
 * contracts. One QueryInput carries login, filters, dates and position for all of them; QueryHead
 * extracts the login, and most methods append their own fields to Head, while the transfer history
 * and the bill write out the full list. Each method reads only part of the input and fixes the
 * rest as blank or constant, so setting a field has no effect on a query that does not read it.
 * Rows are requested by the constants below, or as 0 where a method sets no count of its own.
 */
#include <string>

#include "BillDateRange.h"
#include "FixedText.h"
#include "RequestHead.h"
#include "ServerFunctions.h"
#include "TPreParePack.h"
#include "uTranslation.h"

namespace {

using F = RequestField;

// Sent together with the caller's position, so a change alters how many rows each fund flow
// request asks for.
constexpr int kFundFlowPageRows = 50;
// Much larger than the page sizes because PackQueryHistoryTransfers always sends a blank position
// and so cannot continue from an earlier answer.
constexpr int kHistoryTransferPageRows = 1000;
// For PackQueryEntrusts, which can also filter by contract.
constexpr int kEntrustPageRows = 50;
// For PackQueryEntrustsAll. It is still a limit on the request, so "all" means up to 1000 rows
// asked for at once.
constexpr int kEntrustAllRows = 1000;
// Shared by the order history and the trade history; changing it affects both.
constexpr int kHistoryPageRows = 50;
// The contract query sends no position, so this one count has to cover the list.
constexpr int kArbitContractRows = 1000;

} // namespace

// Same order as in HeadOf: station, account, password. Every query here that uses Head gets its
// login through this method.
TPreParePack::HeadInput TPreParePack::QueryHead(const QueryInput& input) {
    return {FixedText::readTrimmed(input.opStation), FixedText::readTrimmed(input.fundAccount),
            FixedText::readTrimmed(input.password)};
}

// The position from the input is trimmed and sent on, so the caller has to update it between calls
// to move forward and clear it to start again.
void TPreParePack::PackQueryFundFlow(TBizPacker& packer, const RequestHead& head,
                                     const QueryInput& input) {
    PackRequestFields(packer,
                      Head(head, ServerFunction::QueryFundFlow, QueryHead(input)) +
                          RequestFieldList{
                              F::S("money_type", 1, "0"),
                              F::S("query_direction", 1, "0"),
                              F::I("request_num", kFundFlowPageRows),
                              F::S("position_str", 256, FixedText::readTrimmed(input.positionStr)),
                              CheckField(head),
                          });
}

// Takes only the account and the two dates from the input. The station is sent blank and no login
// password is included, which is why QueryHead is not used.
void TPreParePack::PackQueryHistoryTransfers(TBizPacker& packer, const RequestHead& head,
                                             const QueryInput& input) {
    // start_date is the name used here, where the order and trade histories use begin_date; the
    // value is input.date in each case.
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, head.orderChannel),
                    F::S("op_station", 64, ""),
                    F::I("branch_no", 0),
                    F::I("function_id", ServerFunction::QueryHistoryTransfers),
                    F::I("fund_account", TextToInt(FixedText::readTrimmed(input.fundAccount))),
                    F::I("op_branch_no", 0),
                    F::S("bank_password", 15, ""),
                    F::I("start_date", input.date),
                    F::I("end_date", input.endDate),
                    F::I("action_in", 0),
                    F::I("entrust_no", 0),
                    F::I("query_direction", 0),
                    F::I("request_num", kHistoryTransferPageRows),
                    F::S("position_str", 128, ""),
                    CheckField(head),
                });
}

// Can be narrowed by futures account and contract, but exchange and direction are always blank.
// The position travels as futu_position_str, as in PackQueryTrades, while the other queries that
// send one call it position_str.
void TPreParePack::PackQueryHolds(TBizPacker& packer, const RequestHead& head,
                                  const QueryInput& input) {
    PackRequestFields(
        packer, Head(head, ServerFunction::QueryHolds, QueryHead(input)) +
                    RequestFieldList{
                        F::S("futu_exch_type", 2, ""),
                        F::S("futures_account", 12, FixedText::readTrimmed(input.futuresAccount)),
                        F::S("contract_code", 20, FixedText::readTrimmed(input.contractCode)),
                        F::S("entrust_bs", 1, ""),
                        F::S("query_direction", 1, "0"),
                        F::I("query_mode", 0),
                        F::I("request_num", 0),
                        F::S("futu_position_str", 128, FixedText::readTrimmed(input.positionStr)),
                        F::I("action_in", input.actionIn),
                        CheckField(head),
                    });
}

// Common body of PackQueryEntrusts and PackQueryEntrustsAll. Contract and row count are parameters
// because they are all that differs; status filter and position come from the input in both cases,
// so a leftover value there affects both.
void TPreParePack::PackQueryEntrustList(TBizPacker& packer, const RequestHead& head,
                                        const QueryInput& input, const std::string& contractCode,
                                        std::int32_t requestNum) {
    PackRequestFields(
        packer, Head(head, ServerFunction::QueryEntrusts, QueryHead(input)) +
                    RequestFieldList{
                        F::S("futu_exch_type", 2, ""),
                        F::S("futures_account", 12, ""),
                        F::S("contract_code", 20, contractCode),
                        F::S("en_entrust_status", 32, FixedText::readTrimmed(input.statusFilter)),
                        F::S("query_direction", 1, "1"),
                        F::I("request_num", requestNum),
                        F::S("position_str", 128, FixedText::readTrimmed(input.positionStr)),
                        CheckField(head),
                    });
}

// An empty contractCode in the input sends a blank contract, and the request then differs from
// PackQueryEntrustsAll only in its row count.
void TPreParePack::PackQueryEntrusts(TBizPacker& packer, const RequestHead& head,
                                     const QueryInput& input) {
    PackQueryEntrustList(packer, head, input, FixedText::readTrimmed(input.contractCode),
                         kEntrustPageRows);
}

// Ignores input.contractCode on purpose of covering every contract, but the status filter still
// applies: to get orders of any status, the caller must leave statusFilter empty.
void TPreParePack::PackQueryEntrustsAll(TBizPacker& packer, const RequestHead& head,
                                        const QueryInput& input) {
    PackQueryEntrustList(packer, head, input, "", kEntrustAllRows);
}

// input.date is the start of the range and input.endDate its end; neither is checked or swapped
// here. The contract is always blank, so filtering by contract is left to the caller.
void TPreParePack::PackQueryHistoryEntrusts(TBizPacker& packer, const RequestHead& head,
                                            const QueryInput& input) {
    PackRequestFields(
        packer, Head(head, ServerFunction::QueryHistoryEntrusts, QueryHead(input)) +
                    RequestFieldList{
                        F::S("futu_exch_type", 2, ""),
                        F::S("futures_account", 12, ""),
                        F::S("contract_code", 20, ""),
                        F::I("begin_date", input.date),
                        F::I("end_date", input.endDate),
                        F::S("en_entrust_status", 32, FixedText::readTrimmed(input.statusFilter)),
                        F::S("query_direction", 1, "1"),
                        F::I("request_num", kHistoryPageRows),
                        F::S("position_str", 128, FixedText::readTrimmed(input.positionStr)),
                        CheckField(head),
                    });
}

// The caller chooses query_mode here, whereas PackQueryHistoryTrades fixes it at 0. The row count
// is sent as 0, not as one of the page constants.
void TPreParePack::PackQueryTrades(TBizPacker& packer, const RequestHead& head,
                                   const QueryInput& input) {
    PackRequestFields(
        packer, Head(head, ServerFunction::QueryTrades, QueryHead(input)) +
                    RequestFieldList{
                        F::S("futu_exch_type", 2, ""),
                        F::S("futures_account", 12, ""),
                        F::S("contract_code", 20, FixedText::readTrimmed(input.contractCode)),
                        F::I("query_mode", input.queryMode),
                        F::I("query_direction", 1),
                        F::I("request_num", 0),
                        F::S("futu_position_str", 128, FixedText::readTrimmed(input.positionStr)),
                        CheckField(head),
                    });
}

// Uses the same date pair and page size as PackQueryHistoryEntrusts but has no status filter, so
// input.statusFilter is ignored, as are contractCode and queryMode.
void TPreParePack::PackQueryHistoryTrades(TBizPacker& packer, const RequestHead& head,
                                          const QueryInput& input) {
    PackRequestFields(packer,
                      Head(head, ServerFunction::QueryHistoryTrades, QueryHead(input)) +
                          RequestFieldList{
                              F::I("begin_date", input.date),
                              F::I("end_date", input.endDate),
                              F::S("futu_exch_type", 2, ""),
                              F::S("futures_account", 12, ""),
                              F::S("contract_code", 20, ""),
                              F::I("query_mode", 0),
                              F::I("query_direction", 1),
                              F::I("request_num", kHistoryPageRows),
                              F::S("position_str", 128, FixedText::readTrimmed(input.positionStr)),
                              CheckField(head),
                          });
}

// Beyond the login only the fixed money type is sent; dates, filters and position in the input
// play no part.
void TPreParePack::PackQueryFund(TBizPacker& packer, const RequestHead& head,
                                 const QueryInput& input) {
    PackRequestFields(packer, Head(head, ServerFunction::QueryFund, QueryHead(input)) +
                                  RequestFieldList{F::S("money_type", 1, "0"), CheckField(head)});
}

// Gives the class access to the free function of the same name.
std::pair<std::int32_t, std::int32_t> TPreParePack::BillDateRange(std::int32_t billPeriod,
                                                                  std::int32_t date) {
    // The leading :: is required: without it the name would find this method itself and call it
    // without end.
    return ::BillDateRange(billPeriod, date);
}

// For a bill, input.date is not sent as it stands: together with billPeriod it is first turned
// into a begin and an end date.
void TPreParePack::PackQueryBill(TBizPacker& packer, const RequestHead& head,
                                 const QueryInput& input) {
    // The pair is ordered begin, then end; swapping the names would compile and reverse the range.
    const auto [beginDate, endDate] = BillDateRange(input.billPeriod, input.date);
    // LType is consulted only while translation is enabled; otherwise the bill is requested in
    // Chinese.
    const int language = TranslationEnabled() ? LType() : LanguageId::Chinese;
    // total_type depends on the period: with billPeriod 0 it is "0" even if totalType is 2, and
    // with any other period that 2 is sent as "2". The language follows the check field, which
    // closes the list in the other queries.
    PackRequestFields(
        packer,
        {
            F::S("identity_type", 1, ""),
            F::S("op_entrust_way", 256, head.orderChannel),
            F::S("op_station", 256, FixedText::readTrimmed(input.opStation)),
            F::I("branch_no", 0),
            F::I("function_id", ServerFunction::QueryBill),
            F::I("fund_account", TextToInt(FixedText::readTrimmed(input.fundAccount))),
            F::S("password", 256, FixedText::readTrimmed(input.password)),
            F::I("begin_date", beginDate),
            F::I("end_date", endDate),
            F::S("total_type", 256, input.billPeriod == 0 ? "0" : std::to_string(input.totalType)),
            F::S("money_type", 256, "0"),
            F::S("vc_frame", 256, std::to_string(input.frameNo)),
            CheckField(head),
            F::S("language_type", 256, std::to_string(language)),
        });
}

// The exchange is sent as the letter F followed by the number, so exchangeNo 4 becomes "F4". The
// number is not checked, and a value of 0 gives "F0", not a blank filter.
void TPreParePack::PackQueryArbitContracts(TBizPacker& packer, const RequestHead& head,
                                           const QueryInput& input) {
    PackRequestFields(packer,
                      Head(head, ServerFunction::QueryArbitContracts, QueryHead(input)) +
                          RequestFieldList{
                              F::I("request_num", kArbitContractRows),
                              F::S("futu_exch_type", 2, "F" + std::to_string(input.exchangeNo)),
                              CheckField(head),
                          });
}
