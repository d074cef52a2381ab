#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

void TFuturesZ4Comm::SendQuery(int functionNo, QueryPack pack, const QueryInput& input) {
    const QueryInput copy = input;
    SendAsync(functionNo, [&](TBizPacker& p) { pack(p, host_, copy); });
}

void TFuturesZ4Comm::QueryFundFlow(const QueryInput& input) {
    SendQuery(404, &TPreParePack::PackQueryFundFlow, input);
}

void TFuturesZ4Comm::QueryHistoryTransfers(const QueryInput& input) {
    SendQuery(418, &TPreParePack::PackQueryHistoryTransfers, input);
}

void TFuturesZ4Comm::QueryHolds(const QueryInput& input) {
    SendQuery(1503, &TPreParePack::PackQueryHolds, input);
}

void TFuturesZ4Comm::QueryEntrusts(const QueryInput& input) {
    SendQuery(1504, &TPreParePack::PackQueryEntrusts, input);
}

void TFuturesZ4Comm::QueryHistoryEntrusts(const QueryInput& input) {
    SendQuery(1505, &TPreParePack::PackQueryHistoryEntrusts, input);
}

void TFuturesZ4Comm::QueryTrades(const QueryInput& input) {
    SendQuery(1506, &TPreParePack::PackQueryTrades, input);
}

void TFuturesZ4Comm::QueryHistoryTrades(const QueryInput& input) {
    SendQuery(1507, &TPreParePack::PackQueryHistoryTrades, input);
}

void TFuturesZ4Comm::QueryFund(const QueryInput& input) {
    SendQuery(1508, &TPreParePack::PackQueryFund, input);
}

void TFuturesZ4Comm::QueryBill(const QueryInput& input) {
    SendQuery(1521, &TPreParePack::PackQueryBill, input);
}

void TFuturesZ4Comm::QueryArbitContracts(const QueryInput& input) {
    SendQuery(1533, &TPreParePack::PackQueryArbitContracts, input);
}
