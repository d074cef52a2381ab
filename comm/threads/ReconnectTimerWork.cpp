/*
 * Decides on each timer tick whether to move to another server and which links to reconnect. Tick
 * tries RequestServerChange first, then sends a request to the reconnector of each down link,
 * whether or not a switch was queued. Workers are looked up on every call and may be null.
 */
#include "ReconnectTimerWork.h"

#include "IReconnectLinks.h"
#include "TRCThreadManager.h"

namespace ReconnectTimerWork {

namespace {

constexpr int kAttemptsBeforeSwitch = 2;

} // namespace

bool RequestServerChange(TRCThreadManager& workers, const IReconnectLinks& links,
                         const std::vector<LoginSiteEntry>& sites, int switchSiteIndex) {
    TChangeLoginServerProessThread* switcher = workers.Switcher();
    LinkReconnector* trade = workers.TradeReconnector();
    LinkReconnector* push = workers.PushReconnector();
    if (!switcher || !trade || !push)
        return false;
    if (links.IsLinkUp(IReconnectLinks::TradeLink) && links.IsLinkUp(IReconnectLinks::PushLink))
        return false;
    // One reconnector at the limit is enough: attempts of 2 and 0 pass, 1 and 1 do not.
    if (switcher->IsBusy() ||
        (trade->Attempts() < kAttemptsBeforeSwitch && push->Attempts() < kAttemptsBeforeSwitch))
        return false;
    // With three sites, index 3 selects sites[2], while 0 and 4 queue nothing.
    if (switchSiteIndex <= 0 || switchSiteIndex > static_cast<int>(sites.size()))
        return false;
    return switcher->RequestSwitch(TChangeLoginServerProessThread::SwitchSite::FromEntry(
        sites[static_cast<std::size_t>(switchSiteIndex - 1)], switchSiteIndex));
}

bool Tick(TRCThreadManager& workers, const IReconnectLinks& links,
          const std::vector<LoginSiteEntry>& sites, int switchSiteIndex) {
    RequestServerChange(workers, links, sites, switchSiteIndex);
    TChangeLoginServerProessThread* switcher = workers.Switcher();
    const bool tradeDown = !links.IsLinkUp(IReconnectLinks::TradeLink);
    const bool pushDown = !links.IsLinkUp(IReconnectLinks::PushLink);
    if (tradeDown && workers.TradeReconnector())
        workers.TradeReconnector()->RequestReconnect(
            switcher && switcher->TradeSwitched() ? "NewTrade" : "Trade");
    if (pushDown && workers.PushReconnector())
        workers.PushReconnector()->RequestReconnect(switcher && switcher->PushSwitched() ? "NewHQ"
                                                                                         : "HQ");
    // Depends on the links alone, so it is true even when a reconnector is absent.
    return tradeDown || pushDown;
}

} // namespace ReconnectTimerWork
