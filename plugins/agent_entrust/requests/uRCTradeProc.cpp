/*
 * Builds the agent plug-in's requests as ordered lists of named, typed fields and hands each list
 * to PackRequestFields, which writes it to the caller's packer. Most lists open with Head or
 * AgentHead, continue with the fields of that one function and carry the check field at or near
 * the end. Nothing is kept between calls: the content of a request comes from the arguments, the
 * AgentRequestSource and the constants written here. Requests that use the agent number need the
 * 1017 answer first, because that answer supplies it.
 */
#include "uRCTradeProc.h"

#include <utility>

#include "BillDateRange.h"
#include "FixedText.h"
#include "RequestField.h"
#include "ServerFunctions.h"

namespace {

using F = RequestField;

// Local shorthand for FixedText::trim. It is applied only where a packer trims for itself;
// elsewhere a text goes out exactly as the caller passed it.
std::string TradeProcTrimmed(const std::string& text) {
    return FixedText::trim(text);
}

// The request head: channel, station, branch 0 and the account the request is for.
RequestFieldList Head(const AgentRequestSource& source, int functionId, const std::string& account,
                      const std::string& password) {
    // The account and password are not trimmed here, so blanks around them survive unless the
    // caller removed them. Branch 0 is fixed and source.branchNo is ignored; a request that needs
    // the real branch has to write out its own head, as PackAgentEntrusts does.
    return {
        F::S("identity_type", 1, ""),           F::S("op_entrust_way", 1, source.channel),
        F::S("op_station", 64, source.station), F::I("branch_no", 0),
        F::I("function_id", functionId),        F::I("fund_account", account),
        F::S("password", 15, password),
    };
}

// Head for requests made in the agent's own name. Use it when the agent is the acting account and
// Head when a client is, since fund_account and password must belong to the same login.
RequestFieldList AgentHead(const AgentRequestSource& source, int functionId) {
    return Head(source, functionId, source.agentAccount, source.agentPassword);
}

// Every packer adds this field itself because Head does not contain it, so a new packer must add
// it too. It is usually last, but account_group in the group order and group queries and
// language_type in the bill query come after it.
F CheckField(const AgentRequestSource& source) {
    return F::S("check_field", 256, source.checkValue);
}

// Trims here because agentNumber is kept as the 1017 answer delivered it, unlike the other texts
// of the source, which arrive trimmed. Before that answer the number is empty, so group and member
// requests must come after it.
F AgentNumber(const AgentRequestSource& source) {
    return F::I("combine_no", TradeProcTrimmed(source.agentNumber));
}

// An empty filter means all statuses: "" becomes "0123456789CD", while "2" stays "2". Only a truly
// empty text is replaced; a filter holding just a blank counts as given and is sent as it is.
std::string StatusFilter(const std::string& filter) {
    return filter.empty() ? TPreParePack::AllStatuses : filter;
}

// The body of an entrust query, of one client (1504) or of a list of clients (1540).
RequestFieldList EntrustQueryBody(const std::string& contractCode, const std::string& statusFilter,
                                  const std::string& position) {
    // Shared by PackEntrusts and PackGroupEntrusts, so a change here alters both requests. It asks
    // for 50 rows at a time and passes the position through untouched; exchange and trading code
    // stay empty, leaving the contract code and the status filter as the caller's only narrowing.
    return {
        F::S("futu_exch_type", 2, ""),
        F::S("futures_account", 12, ""),
        F::S("contract_code", 20, contractCode),
        F::S("en_entrust_status", 32, StatusFilter(statusFilter)),
        F::I("query_direction", std::string("1")),
        F::I("request_num", 50),
        F::S("position_str", 128, position),
    };
}

// The body of a deal query, of one client (1506) or of a list of clients (1541).
RequestFieldList DealQueryBody(const std::string& contractCode, const std::string& queryMode,
                               const std::string& position) {
    // Close to the entrust body but not interchangeable with it: the position travels as
    // futu_position_str instead of position_str, the row count is 0 instead of 50, query_mode
    // replaces the status filter, and the trading code and contract fields are 256 wide instead of
    // 12 and 20.
    return {
        F::S("futu_exch_type", 2, ""),
        F::S("futures_account", 256, ""),
        F::S("contract_code", 256, contractCode),
        F::I("query_mode", queryMode),
        F::I("query_direction", 1),
        F::I("request_num", 0),
        F::S("futu_position_str", 128, position),
    };
}

} // namespace

// Needs nothing but the agent's login and the check field. It must not send the agent number,
// since this is the request whose answer provides it.
void TPreParePack::PackGroupInfo(TBizPacker& packer, const AgentRequestSource& source) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::QueryProxyGroup) +
                                  RequestFieldList{CheckField(source)});
}

// Logs on as the client being checked, not as the agent, so the head carries the client's account
// and password; the agent appears only through the agent number. The stored password goes
// separately as combine_password. All three caller texts are trimmed here, so they may come
// straight from padded fields.
void TPreParePack::PackClientCheck(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& clientAccount, const std::string& password,
                                   const std::string& storedPassword) {
    PackRequestFields(packer,
                      Head(source, ServerFunction::CheckProxyClient,
                           TradeProcTrimmed(clientAccount), TradeProcTrimmed(password)) +
                          RequestFieldList{
                              F::S("combine_password", 256, TradeProcTrimmed(storedPassword)),
                              AgentNumber(source),
                              CheckField(source),
                          });
}

namespace {

// Common body of adding and modifying a group, which differ only in the function number. A field
// added here therefore reaches both requests. Group number, name and base type are sent as given,
// without trimming.
void PackGroup(TBizPacker& packer, const AgentRequestSource& source, int functionId,
               const std::string& groupNo, const std::string& groupName,
               const std::string& baseType) {
    PackRequestFields(packer,
                      AgentHead(source, functionId) + RequestFieldList{
                                                          AgentNumber(source),
                                                          F::I("group_no", groupNo),
                                                          F::S("group_name", 128, groupName),
                                                          F::I("futu_base_type", baseType),
                                                          CheckField(source),
                                                      });
}

// Common body of adding and modifying a member. The head holds the agent's account while
// fund_account_join holds the client's, so the two accounts must not be exchanged. Five of the
// parameters are plain strings or convert silently from one, so a wrong argument order would still
// compile.
void PackMember(TBizPacker& packer, const AgentRequestSource& source, int functionId,
                const std::string& groupNo, const std::string& clientAccount,
                const std::string& ratio, const std::string& orderNo) {
    PackRequestFields(packer,
                      AgentHead(source, functionId) + RequestFieldList{
                                                          AgentNumber(source),
                                                          F::I("group_no", groupNo),
                                                          F::I("fund_account_join", clientAccount),
                                                          F::I("futu_base_ratio", ratio),
                                                          F::I("order_no", orderNo),
                                                          CheckField(source),
                                                      });
}

} // namespace

void TPreParePack::PackGroupAdd(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& groupNo, const std::string& groupName,
                                const std::string& baseType) {
    PackGroup(packer, source, ServerFunction::AddGroup, groupNo, groupName, baseType);
}

void TPreParePack::PackGroupModify(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& groupNo, const std::string& groupName,
                                   const std::string& baseType) {
    PackGroup(packer, source, ServerFunction::ModifyGroup, groupNo, groupName, baseType);
}

// Builds its own list instead of using PackGroup because a deletion names the group by number
// alone and has no group_name or futu_base_type field to fill.
void TPreParePack::PackGroupDelete(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& groupNo) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::DeleteGroup) +
                                  RequestFieldList{
                                      AgentNumber(source),
                                      F::I("group_no", groupNo),
                                      CheckField(source),
                                  });
}

void TPreParePack::PackMemberAdd(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& groupNo, const std::string& clientAccount,
                                 const std::string& ratio, const std::string& orderNo) {
    PackMember(packer, source, ServerFunction::AddMember, groupNo, clientAccount, ratio, orderNo);
}

void TPreParePack::PackMemberModify(TBizPacker& packer, const AgentRequestSource& source,
                                    const std::string& groupNo, const std::string& clientAccount,
                                    const std::string& ratio, const std::string& orderNo) {
    PackMember(packer, source, ServerFunction::ModifyMember, groupNo, clientAccount, ratio,
               orderNo);
}

// Identifies the member by group number and client account together. Ratio and order number are
// left out, which is why PackMember is not reused here.
void TPreParePack::PackMemberDelete(TBizPacker& packer, const AgentRequestSource& source,
                                    const std::string& groupNo, const std::string& clientAccount) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::DeleteMember) +
                                  RequestFieldList{
                                      AgentNumber(source),
                                      F::I("group_no", groupNo),
                                      F::I("fund_account_join", clientAccount),
                                      CheckField(source),
                                  });
}

// Checks the contract under the account passed in, which need not be the agent's. Account and
// password reach Head untrimmed. The exchange is sent empty, so the contract code alone names what
// is to be checked.
void TPreParePack::PackCheckCode(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& contractCode, const std::string& account,
                                 const std::string& password) {
    PackRequestFields(packer, Head(source, ServerFunction::CheckContract, account, password) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("contract_code", 20, contractCode),
                                      F::S("futures_account", 12, ""),
                                      CheckField(source),
                                  });
}

// Carries the direction, open or close, price and hedge fields an order would have, but no amount.
// The price stays text up to F::Float, so this routine does no rounding of its own; the 3 passed
// there is the same as in both order packers.
void TPreParePack::PackCheckPrice(TBizPacker& packer, const AgentRequestSource& source,
                                  const std::string& contractCode, const std::string& entrustBs,
                                  const std::string& futuresDirection, const std::string& price,
                                  const std::string& hedgeType, const std::string& account,
                                  const std::string& password) {
    PackRequestFields(packer, Head(source, ServerFunction::CheckEntrustPrice, account, password) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("contract_code", 20, contractCode),
                                      F::S("entrust_bs", 1, entrustBs),
                                      F::S("futures_direction", 1, futuresDirection),
                                      F::Float("futu_entrust_price", 3, price),
                                      F::S("hedge_type", 1, hedgeType),
                                      CheckField(source),
                                  });
}

void TPreParePack::PackGroupOrder(TBizPacker& packer, const AgentRequestSource& source,
                                  const CombineOrder& order) {
    // The parameter has to be a reference to auto: each field is a char array of its own length,
    // and taking it by value would turn it into a bare pointer and lose that length. With the
    // reference, readTrimmed can stop at the field's end even when the text fills it completely.
    const auto text = [](const auto& field) { return FixedText::readTrimmed(field); };
    // Two accounts go out: fund_account in the head comes from the order record, fund_account_main
    // is the agent's own. The group number and the order type are integers in the record and are
    // passed as such, so group 0 is sent as 0 and not left out. The account list is given 255, one
    // less than its 256-byte field, which leaves room for a closing NUL.
    PackRequestFields(packer, Head(source, ServerFunction::GroupEntrust, text(order.account),
                                   text(order.password)) +
                                  RequestFieldList{
                                      AgentNumber(source),
                                      F::I("group_no", order.groupNo),
                                      F::S("contract_code", 20, text(order.contractCode)),
                                      F::S("entrust_bs", 1, text(order.entrustBs)),
                                      F::S("futures_direction", 1, text(order.futuresDirection)),
                                      F::S("hedge_type", 1, text(order.hedgeType)),
                                      F::Float("futu_entrust_price", 3, text(order.price)),
                                      F::I("entrust_amount", text(order.amount)),
                                      F::I("futu_base_type", order.orderType),
                                      F::I("fund_account_main", source.agentAccount),
                                      CheckField(source),
                                      F::S("account_group", 255, text(order.accountGroup)),
                                  });
}

// Packs one client's order. Account and password come from the order record and not from the
// source, which adds only channel, station and check value. The order is taken by value, so the
// caller's record cannot be changed from here.
void TPreParePack::PackOrder(TBizPacker& packer, const AgentRequestSource& source, OrderInput order,
                             const std::string& batchNo) {
    const auto text = [](const auto& field) { return FixedText::readTrimmed(field); };
    // The head is written out because batch_no stands between op_station and branch_no, a place
    // Head has no room for. function_id is PlaceEntrust in every case: when the same packet is
    // sent as 1062, the field inside it does not change.
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::S("op_entrust_way", 1, source.channel),
                                  F::S("op_station", 64, source.station),
                                  F::I("batch_no", batchNo),
                                  F::I("branch_no", 0),
                                  F::I("function_id", ServerFunction::PlaceEntrust),
                                  F::I("fund_account", text(order.fund_account)),
                                  F::S("password", 15, text(order.password)),
                                  F::S("futures_account", 12, text(order.futures_account)),
                                  F::S("futu_exch_type", 2, ""),
                                  F::S("contract_code", 20, text(order.contract_code)),
                                  F::S("entrust_bs", 1, text(order.entrust_bs)),
                                  F::S("futures_direction", 1, text(order.futures_direction)),
                                  F::Float("futu_entrust_price", 3, text(order.futu_entrust_price)),
                                  F::I("entrust_amount", text(order.entrust_amount)),
                                  F::S("hedge_type", 1, text(order.hedge_type)),
                                  F::S("futu_entrust_type", 1, "5"),
                                  CheckField(source),
                              });
}

// Cancels a single order by its entrust number. The head takes the account and password given by
// the caller, so these should be the login the order belongs to.
void TPreParePack::PackCancel(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& entrustNo, const std::string& account,
                              const std::string& password) {
    PackRequestFields(packer, Head(source, ServerFunction::WithdrawEntrust, account, password) +
                                  RequestFieldList{
                                      F::I("entrust_no", entrustNo),
                                      CheckField(source),
                                  });
}

// Here combine_no carries the batch number, not the agent number as in the group requests, so
// AgentNumber must not be put in its place. The cancel runs under the agent's login, and one batch
// number stands for all the orders to be withdrawn.
void TPreParePack::PackGroupCancel(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& batchNo) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::BatchWithdraw) +
                                  RequestFieldList{
                                      F::S("combine_type", 1, "5"),
                                      F::I("combine_no", batchNo),
                                      CheckField(source),
                                  });
}

// Lists entrusts for the agent as a whole, with neither a contract nor a status filter.
void TPreParePack::PackAgentEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                                     const std::string& position) {
    // Written out in full because this request sends the real branch from the source, where Head
    // would send 0. Changes made to Head therefore have to be repeated here and in PackOrder.
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::S("op_entrust_way", 1, source.channel),
                                  F::S("op_station", 64, source.station),
                                  F::I("branch_no", source.branchNo),
                                  F::I("function_id", ServerFunction::QueryAgentEntrusts),
                                  F::I("fund_account", source.agentAccount),
                                  F::S("password", 15, source.agentPassword),
                                  F::S("futu_exch_type", 2, ""),
                                  F::S("contract_code", 20, ""),
                                  F::I("request_num", std::string("50")),
                                  F::S("position_str", 128, position),
                                  F::I("combine_no", source.agentNumber),
                                  CheckField(source),
                              });
}

// Breaks one batch down into its entrusts, up to 200 rows per request. The status filter is only
// trimmed and does not pass through StatusFilter, so an empty one is sent empty and not as the
// full status list.
void TPreParePack::PackEntrustDetails(TBizPacker& packer, const AgentRequestSource& source,
                                      const std::string& batchNo, const std::string& position,
                                      const std::string& statusFilter) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::QueryEntrustDetails) +
                                  RequestFieldList{
                                      F::S("en_entrust_status", 32, TradeProcTrimmed(statusFilter)),
                                      F::I("query_direction", std::string("1")),
                                      F::I("request_num", 200),
                                      F::S("position_str", 128, position),
                                      F::I("batch_no", batchNo),
                                      F::I("futu_entrust_type", std::string("5")),
                                      CheckField(source),
                                  });
}

void TPreParePack::PackEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& account, const std::string& password,
                                const std::string& position, const std::string& statusFilter,
                                const std::string& contractCode) {
    // The body helper takes contract, filter, position, while this method receives position,
    // filter, contract. All three are strings, so exchanging them compiles without a warning and
    // sends the position as a contract code.
    PackRequestFields(packer, Head(source, ServerFunction::QueryEntrusts, account, password) +
                                  EntrustQueryBody(contractCode, statusFilter, position) +
                                  RequestFieldList{CheckField(source)});
}

void TPreParePack::PackDeals(TBizPacker& packer, const AgentRequestSource& source,
                             const std::string& account, const std::string& password,
                             const std::string& position, const std::string& queryMode,
                             const std::string& contractCode) {
    // The same reordering as in PackEntrusts: the body wants contract, query mode, position, the
    // reverse of the order in which the method receives them.
    PackRequestFields(packer, Head(source, ServerFunction::QueryTrades, account, password) +
                                  DealQueryBody(contractCode, queryMode, position) +
                                  RequestFieldList{CheckField(source)});
}

// Asks for the funds of one account. money_type is an integer field here and in the bill query but
// a one-character string in PackMoneyFlow, so the line cannot simply be copied between them.
void TPreParePack::PackFunds(TBizPacker& packer, const AgentRequestSource& source,
                             const std::string& account, const std::string& password) {
    PackRequestFields(packer, Head(source, ServerFunction::QueryFund, account, password) +
                                  RequestFieldList{
                                      F::I("money_type", std::string("0")),
                                      CheckField(source),
                                  });
}

// The trading code fills futures_account, which the other queries send empty. Buy or sell is left
// empty, so the query is not narrowed by side, and the flag is turned into an explicit 1 or 0 for
// the integer field action_in.
void TPreParePack::PackPositions(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& account, const std::string& password,
                                 const std::string& position, const std::string& contractCode,
                                 bool actionFlag, const std::string& tradingCode) {
    PackRequestFields(packer, Head(source, ServerFunction::QueryHolds, account, password) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("futures_account", 12, tradingCode),
                                      F::S("contract_code", 20, contractCode),
                                      F::S("entrust_bs", 1, ""),
                                      F::S("query_direction", 1, "0"),
                                      F::I("query_mode", 0),
                                      F::I("request_num", 0),
                                      F::S("futu_position_str", 128, position),
                                      F::I("action_in", actionFlag ? 1 : 0),
                                      CheckField(source),
                                  });
}

// Trims account, password and position itself, unlike the entrust and deal queries, which pass
// them on as received. Rows are requested 50 at a time.
void TPreParePack::PackMoneyFlow(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& account, const std::string& password,
                                 const std::string& position) {
    PackRequestFields(packer, Head(source, ServerFunction::QueryFundFlow, TradeProcTrimmed(account),
                                   TradeProcTrimmed(password)) +
                                  RequestFieldList{
                                      F::S("money_type", 1, "0"),
                                      F::S("query_direction", 1, "0"),
                                      F::I("request_num", 50),
                                      F::S("position_str", 256, TradeProcTrimmed(position)),
                                      CheckField(source),
                                  });
}

// The agent logs in and the clients are named only in account_group, which follows the check
// field. It uses the same body as PackEntrusts, so an empty status filter again becomes the full
// list.
void TPreParePack::PackGroupEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                                     const std::string& accountList, const std::string& position,
                                     const std::string& statusFilter,
                                     const std::string& contractCode) {
    PackRequestFields(packer, AgentHead(source, ServerFunction::QueryGroupEntrusts) +
                                  EntrustQueryBody(contractCode, statusFilter, position) +
                                  RequestFieldList{
                                      CheckField(source),
                                      F::S("account_group", 256, accountList),
                                  });
}

// Group counterpart of PackDeals, with the agent's login in the head and the clients in
// account_group. The contract code is trimmed here, which PackDeals does not do; the query mode
// and position pass unchanged.
void TPreParePack::PackGroupDeals(TBizPacker& packer, const AgentRequestSource& source,
                                  const std::string& accountList, const std::string& position,
                                  const std::string& queryMode, const std::string& contractCode) {
    PackRequestFields(packer,
                      AgentHead(source, ServerFunction::QueryGroupTrades) +
                          DealQueryBody(TradeProcTrimmed(contractCode), queryMode, position) +
                          RequestFieldList{
                              CheckField(source),
                              F::S("account_group", 256, accountList),
                          });
}

// The second date is accepted but has no name and no effect; both ends of the range come from the
// bill type and the first date.
void TPreParePack::PackBillQuery(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& account, const std::string& password,
                                 int billType, std::int32_t date, std::int32_t,
                                 int monthlyQueryType) {
    // Worked out before the field list because begin_date and end_date both come from this one
    // result.
    const auto [beginDate, endDate] = BillDateRange(billType, date);
    // total_type depends on the bill type: with billType 0 a monthlyQueryType of 2 is ignored and
    // 0 is sent, while with billType 1 the same 2 goes out. The language id is turned into text
    // because language_type is a string field.
    PackRequestFields(packer, Head(source, ServerFunction::QueryBill, account, password) +
                                  RequestFieldList{
                                      F::I("begin_date", beginDate),
                                      F::I("end_date", endDate),
                                      F::I("total_type", billType == 0 ? 0 : monthlyQueryType),
                                      F::I("money_type", std::string("0")),
                                      CheckField(source),
                                      F::S("language_type", 256, std::to_string(source.languageId)),
                                  });
}

// Confirms the bill of one date for the account in the head. The date is passed on as text without
// being checked or trimmed here, and check_time is present but empty, so the request names the day
// only.
void TPreParePack::PackBillConfirm(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& account, const std::string& password,
                                   const std::string& date) {
    PackRequestFields(packer, Head(source, ServerFunction::ConfirmBill, account, password) +
                                  RequestFieldList{
                                      F::I("check_date", date),
                                      F::S("check_time", 1, ""),
                                      CheckField(source),
                                  });
}
