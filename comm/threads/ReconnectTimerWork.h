#pragma once

#include <vector>

#include "LoginSiteEntry.h"

class IReconnectLinks;
class TRCThreadManager;

// What the main window's reconnect timer asks of the workers on each tick. UI thread.
namespace ReconnectTimerWork {

// Queues a switch to site `switchSiteIndex` (1-based in `sites`, [LoginServer] AutoIndex)
// when a link is down, no switch is running and either reconnector has tried twice
// since its last success. True when the switch was queued.
bool RequestServerChange(TRCThreadManager& workers, const IReconnectLinks& links,
                         const std::vector<LoginSiteEntry>& sites, int switchSiteIndex);

// One tick: the server-change check, then a reconnect request for each link that is
// down ("NewTrade"/"NewHQ" while the switch moved that link). True while a link is
// down: the timer must run again.
bool Tick(TRCThreadManager& workers, const IReconnectLinks& links,
          const std::vector<LoginSiteEntry>& sites, int switchSiteIndex);

} // namespace ReconnectTimerWork
