/*
 * Routes each server answer to the handler method for its function number. A constexpr table pairs
 * function numbers with small captureless lambdas, and DispatchAnswer searches it and passes on
 * the reader and return code. The list of numbers given out by HandledFunctions is computed from
 * the same table, so adding a row both routes an answer and announces it.
 */
#include <array>

#include "IAgentAnswerHandlers.h"
#include "ServerFunctions.h"
#include "uRCTradeProc.h"

namespace {

using H = IAgentAnswerHandlers;
using Reader = TBizUnpacker;

// Captureless lambdas convert to plain function pointers, which lets the whole table be a
// compile-time constant. The signature is the same for every row, so a row whose handler needs no
// marker leaves that parameter unnamed.
struct Route {
    int function;
    void (*call)(H& handlers, Reader& reader, int returnCode, int marker);
};

// One handler per function number; only the new order of a cancel-and-replace sees the
// marker.
constexpr Route kRoutes[] = {
    {ServerFunction::QueryFundFlow, [](H& h, Reader& r, int rc, int) { h.OnMoneyFlow(r, rc); }},
    {ServerFunction::CheckContract, [](H& h, Reader& r, int rc, int) { h.OnCheckCode(r, rc); }},
    {ServerFunction::CheckEntrustPrice,
     [](H& h, Reader& r, int rc, int) { h.OnCheckPrice(r, rc); }},
    {ServerFunction::PlaceEntrust, [](H& h, Reader& r, int rc, int) { h.OnOrder(r, rc); }},
    {ServerFunction::WithdrawEntrust, [](H& h, Reader& r, int rc, int) { h.OnCancel(r, rc); }},
    {ServerFunction::ConfirmBill, [](H& h, Reader& r, int rc, int) { h.OnBillConfirm(r, rc); }},
    {ServerFunction::QueryProxyGroup, [](H& h, Reader& r, int rc, int) { h.OnGroupInfo(r, rc); }},
    {ServerFunction::AddGroup, [](H& h, Reader& r, int rc, int) { h.OnGroupAdd(r, rc); }},
    {ServerFunction::ModifyGroup, [](H& h, Reader& r, int rc, int) { h.OnGroupModify(r, rc); }},
    {ServerFunction::DeleteGroup, [](H& h, Reader& r, int rc, int) { h.OnGroupDelete(r, rc); }},
    {ServerFunction::AddMember, [](H& h, Reader& r, int rc, int) { h.OnMemberAdd(r, rc); }},
    {ServerFunction::ModifyMember, [](H& h, Reader& r, int rc, int) { h.OnMemberModify(r, rc); }},
    {ServerFunction::DeleteMember, [](H& h, Reader& r, int rc, int) { h.OnMemberDelete(r, rc); }},
    {ServerFunction::GroupEntrust, [](H& h, Reader& r, int rc, int) { h.OnGroupOrder(r, rc); }},
    {ServerFunction::BatchWithdraw, [](H& h, Reader& r, int rc, int) { h.OnBatchCancel(r, rc); }},
    {ServerFunction::CheckProxyClient,
     [](H& h, Reader& r, int rc, int) { h.OnClientCheck(r, rc); }},
    {ServerFunction::BatchReplace, [](H& h, Reader& r, int rc, int) { h.OnBatchReplace(r, rc); }},
    {ServerFunction::ReplaceEntrust,
     [](H& h, Reader& r, int rc, int marker) { h.OnReplaceOrder(r, rc, marker); }},
    {ServerFunction::QueryHolds, [](H& h, Reader& r, int rc, int) { h.OnPositions(r, rc); }},
    {ServerFunction::QueryEntrusts, [](H& h, Reader& r, int rc, int) { h.OnEntrusts(r, rc); }},
    {ServerFunction::QueryTrades, [](H& h, Reader& r, int rc, int) { h.OnDeals(r, rc); }},
    {ServerFunction::QueryFund, [](H& h, Reader& r, int rc, int) { h.OnFunds(r, rc); }},
    {ServerFunction::QueryAgentEntrusts,
     [](H& h, Reader& r, int rc, int) { h.OnAgentEntrusts(r, rc); }},
    {ServerFunction::QueryBill, [](H& h, Reader& r, int rc, int) { h.OnBill(r, rc); }},
    {ServerFunction::QueryEntrustDetails,
     [](H& h, Reader& r, int rc, int) { h.OnEntrustDetails(r, rc); }},
    {ServerFunction::QueryGroupEntrusts,
     [](H& h, Reader& r, int rc, int) { h.OnGroupEntrusts(r, rc); }},
    {ServerFunction::QueryGroupTrades, [](H& h, Reader& r, int rc, int) { h.OnGroupDeals(r, rc); }},
};

// Copied from kRoutes at compile time, so the announced numbers cannot drift from the routed ones.
// The array has static storage, which keeps the span from HandledFunctions valid for as long as
// the module is loaded.
constexpr auto kFunctions = [] {
    std::array<int, std::size(kRoutes)> functions{};
    for (std::size_t i = 0; i < functions.size(); ++i)
        functions[i] = kRoutes[i].function;
    return functions;
}();

} // namespace

// The first row with a matching number wins, so a second row for the same number would not be
// reached. A number that is not in the table falls out of the loop and the answer is dropped
// without a message. Handlers receive failed answers too and must look at returnCode themselves.
void TProcessRecvData::DispatchAnswer(IAgentAnswerHandlers& handlers, int functionNo,
                                      int returnCode, TBizUnpacker& reader, int marker,
                                      const char*) {
    for (const Route& route : kRoutes) {
        if (route.function == functionNo) {
            route.call(handlers, reader, returnCode, marker);
            return;
        }
    }
}

std::span<const int> TProcessRecvData::HandledFunctions() {
    return kFunctions;
}
