/*
 * Refreshes the list that belongs to the active trade page: entrusts on pages 0 and 1, deals on
 * page 2.
 */
#include "TRCEntrustRefresh.h"

#include "IRefreshHost.h"

namespace {

constexpr std::uint32_t kIntervalMs = 100;
const std::string kFromStart = "99999999";

} // namespace

TRCEntrustRefresh::TRCEntrustRefresh(IRefreshHost& host) : RefreshThreadBase(host, kIntervalMs) {}

TRCEntrustRefresh::~TRCEntrustRefresh() {
    Stop();
}

void TRCEntrustRefresh::Refresh() {
    switch (host().ActiveTradePage()) {
    case 0:
    case 1:
        host().QueryEntrusts(kFromStart);
        break;
    case 2:
        host().QueryTrades(kFromStart);
        break;
    // Nothing is queried, yet RunDue still clears the wish.
    default:
        break;
    }
}
