/*
 * Picks which account queries one refresh sends, by the active trade page and by whether the
 * profit plugin is loaded with the trade link up. With that feed on, every page queries funds.
 */
#include "TRCThreadRefresh.h"

#include "IRefreshHost.h"

namespace {

constexpr std::uint32_t kRefreshIntervalMs = 1000;
constexpr int kRefreshPendingOrdersPage = 0;
constexpr int kRefreshFundPage = 3;
constexpr int kRefreshFundHoldPage = 4;

} // namespace

TRCThreadRefresh::TRCThreadRefresh(IRefreshHost& host)
    : RefreshThreadBase(host, kRefreshIntervalMs) {}

TRCThreadRefresh::~TRCThreadRefresh() {
    // Once this destructor ends, virtual calls no longer reach this Refresh, so the stop comes
    // here.
    Stop();
}

void TRCThreadRefresh::Refresh() {
    IRefreshHost& h = host();
    const bool profitFeed = h.ProfitPluginLoaded() && h.TradeLinkUp();
    switch (h.ActiveTradePage()) {
    case kRefreshPendingOrdersPage:
        if (h.ShowHoldsTicked()) {
            h.QueryHolds();
        }
        if (profitFeed) {
            h.QueryFund();
        }
        break;
    case kRefreshFundPage:
        h.QueryFund();
        break;
    case kRefreshFundHoldPage:
        // With neither the option nor the feed, page 4 sends just QueryHolds.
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
