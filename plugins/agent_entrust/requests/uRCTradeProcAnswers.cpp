#include <array>

#include "IAgentAnswerHandlers.h"
#include "uRCTradeProc.h"

namespace {

using H = IAgentAnswerHandlers;
using Reader = TBizUnpacker;

struct Route {
    int function;
    void (*call)(H& handlers, Reader& reader, int returnCode, int marker);
};

// One handler per function number; only the new order of a cancel-and-replace sees the
// marker.
constexpr Route kRoutes[] = {
    {404, [](H& h, Reader& r, int rc, int) { h.OnMoneyFlow(r, rc); }},
    {1002, [](H& h, Reader& r, int rc, int) { h.OnCheckCode(r, rc); }},
    {1003, [](H& h, Reader& r, int rc, int) { h.OnCheckPrice(r, rc); }},
    {1004, [](H& h, Reader& r, int rc, int) { h.OnOrder(r, rc); }},
    {1005, [](H& h, Reader& r, int rc, int) { h.OnCancel(r, rc); }},
    {1008, [](H& h, Reader& r, int rc, int) { h.OnBillConfirm(r, rc); }},
    {1017, [](H& h, Reader& r, int rc, int) { h.OnGroupInfo(r, rc); }},
    {1018, [](H& h, Reader& r, int rc, int) { h.OnGroupAdd(r, rc); }},
    {1019, [](H& h, Reader& r, int rc, int) { h.OnGroupModify(r, rc); }},
    {1020, [](H& h, Reader& r, int rc, int) { h.OnGroupDelete(r, rc); }},
    {1022, [](H& h, Reader& r, int rc, int) { h.OnMemberAdd(r, rc); }},
    {1023, [](H& h, Reader& r, int rc, int) { h.OnMemberModify(r, rc); }},
    {1024, [](H& h, Reader& r, int rc, int) { h.OnMemberDelete(r, rc); }},
    {1026, [](H& h, Reader& r, int rc, int) { h.OnGroupOrder(r, rc); }},
    {1027, [](H& h, Reader& r, int rc, int) { h.OnBatchCancel(r, rc); }},
    {1058, [](H& h, Reader& r, int rc, int) { h.OnClientCheck(r, rc); }},
    {1061, [](H& h, Reader& r, int rc, int) { h.OnBatchReplace(r, rc); }},
    {1062, [](H& h, Reader& r, int rc, int marker) { h.OnReplaceOrder(r, rc, marker); }},
    {1503, [](H& h, Reader& r, int rc, int) { h.OnPositions(r, rc); }},
    {1504, [](H& h, Reader& r, int rc, int) { h.OnEntrusts(r, rc); }},
    {1506, [](H& h, Reader& r, int rc, int) { h.OnDeals(r, rc); }},
    {1508, [](H& h, Reader& r, int rc, int) { h.OnFunds(r, rc); }},
    {1511, [](H& h, Reader& r, int rc, int) { h.OnAgentEntrusts(r, rc); }},
    {1521, [](H& h, Reader& r, int rc, int) { h.OnBill(r, rc); }},
    {1524, [](H& h, Reader& r, int rc, int) { h.OnEntrustDetails(r, rc); }},
    {1540, [](H& h, Reader& r, int rc, int) { h.OnGroupEntrusts(r, rc); }},
    {1541, [](H& h, Reader& r, int rc, int) { h.OnGroupDeals(r, rc); }},
};

constexpr auto kFunctions = [] {
    std::array<int, std::size(kRoutes)> functions{};
    for (std::size_t i = 0; i < functions.size(); ++i)
        functions[i] = kRoutes[i].function;
    return functions;
}();

} // namespace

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
