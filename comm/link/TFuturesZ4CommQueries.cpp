/*
 * Sends the account queries without waiting for their answers. Each query method only pairs a
 * server function with its packing routine, and SendQuery does the rest through SendAsync. Nothing
 * is returned, so neither a failed send nor the result is seen by the caller here.
 */
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

// The packing routines share the QueryPack signature, so a number paired with the wrong routine
// still compiles. When adding a query, check the pair by hand. The lambda refers to the locals
// pack and copy and is valid only during this call.
void TFuturesZ4Comm::SendQuery(int functionNo, QueryPack pack, const QueryInput& input) {
    const QueryInput copy = input;
    SendAsync(functionNo, [&](TBizPacker& p, const RequestHead& head) { pack(p, head, copy); });
}

void TFuturesZ4Comm::QueryFundFlow(const QueryInput& input) {
    SendQuery(ServerFunction::QueryFundFlow, &TPreParePack::PackQueryFundFlow, input);
}

void TFuturesZ4Comm::QueryHistoryTransfers(const QueryInput& input) {
    SendQuery(ServerFunction::QueryHistoryTransfers, &TPreParePack::PackQueryHistoryTransfers,
              input);
}

void TFuturesZ4Comm::QueryHolds(const QueryInput& input) {
    SendQuery(ServerFunction::QueryHolds, &TPreParePack::PackQueryHolds, input);
}

void TFuturesZ4Comm::QueryEntrusts(const QueryInput& input) {
    SendQuery(ServerFunction::QueryEntrusts, &TPreParePack::PackQueryEntrusts, input);
}

void TFuturesZ4Comm::QueryHistoryEntrusts(const QueryInput& input) {
    SendQuery(ServerFunction::QueryHistoryEntrusts, &TPreParePack::PackQueryHistoryEntrusts, input);
}

void TFuturesZ4Comm::QueryTrades(const QueryInput& input) {
    SendQuery(ServerFunction::QueryTrades, &TPreParePack::PackQueryTrades, input);
}

void TFuturesZ4Comm::QueryHistoryTrades(const QueryInput& input) {
    SendQuery(ServerFunction::QueryHistoryTrades, &TPreParePack::PackQueryHistoryTrades, input);
}

void TFuturesZ4Comm::QueryFund(const QueryInput& input) {
    SendQuery(ServerFunction::QueryFund, &TPreParePack::PackQueryFund, input);
}

void TFuturesZ4Comm::QueryBill(const QueryInput& input) {
    SendQuery(ServerFunction::QueryBill, &TPreParePack::PackQueryBill, input);
}

void TFuturesZ4Comm::QueryArbitContracts(const QueryInput& input) {
    SendQuery(ServerFunction::QueryArbitContracts, &TPreParePack::PackQueryArbitContracts, input);
}
