/*
 * Decides from a state snapshot, keeping nothing between calls, which links to reconnect and
 * whether to switch servers.
 */
#include "ReconnectPlan.h"

int ReconnectPlan::ServerChangeSite(const LinkSupervisionState& state) {
    if (state.tradeUp && state.pushUp)
        return 0;
    if (state.switcherBusy)
        return 0;
    // One link reaching the limit is enough: attempts 1 and 2 go on, 1 and 1 return 0.
    if (state.tradeAttempts < AttemptsBeforeSwitch && state.pushAttempts < AttemptsBeforeSwitch)
        return 0;
    if (state.switchSiteIndex <= 0 || state.switchSiteIndex > state.siteCount)
        return 0;
    return state.switchSiteIndex;
}

ReconnectTick ReconnectPlan::Tick(const LinkSupervisionState& state) {
    ReconnectTick tick;
    tick.switchToSite = ServerChangeSite(state);
    if (!state.tradeUp)
        tick.tradeRequest = state.newTradeServer ? "NewTrade" : "Trade";
    if (!state.pushUp)
        tick.pushRequest = state.newPushServer ? "NewHQ" : "HQ";
    tick.rearm = !state.tradeUp || !state.pushUp;
    return tick;
}
