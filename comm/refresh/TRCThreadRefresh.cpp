#include "TRCThreadRefresh.h"

#include "IRefreshHost.h"

namespace {

constexpr std::uint32_t kIntervalMs = 1000;
constexpr int kPendingOrdersPage = 0;
constexpr int kFundPage = 3;
constexpr int kFundHoldPage = 4;

} // namespace

TRCThreadRefresh::TRCThreadRefresh(IRefreshHost& host) : RefreshThreadBase(host, kIntervalMs) {}

TRCThreadRefresh::~TRCThreadRefresh() {
    Stop();
}

void TRCThreadRefresh::Refresh() {
    IRefreshHost& h = host();
    const bool profitFeed = h.ProfitPluginLoaded() && h.TradeLinkUp();
    switch (h.ActiveTradePage()) {
    case kPendingOrdersPage:
        if (h.ShowHoldsTicked()) {
            h.QueryHolds();
        }
        if (profitFeed) {
            h.QueryFund();
        }
        break;
    case kFundPage:
        h.QueryFund();
        break;
    case kFundHoldPage:
        if (h.FundHoldOption() || profitFeed) {
            h.QueryFund();
        }
        h.QueryHolds();
        break;
    default:
        if (profitFeed) {
            h.QueryFund();
        }
        break;
    }
}
