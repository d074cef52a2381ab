#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// The request of a server switch: written on the UI thread before "ChangeLoginServer" is
// queued, read by the server switcher on its own thread after it is woken.
struct ServerSwitchRequest {
    std::string address; // at most 15 characters
    std::uint16_t port = 0;
    QString siteName; // at most 51 characters
    int siteNumber = 0;
    std::atomic<bool> busy{false};
};

// What one tick of the reconnect timer sees of the links, the switcher and the
// reconnectors.
struct LinkSupervisionState {
    bool tradeUp = true;
    bool pushUp = true;
    bool switcherBusy = false;
    int tradeAttempts = 0;
    int pushAttempts = 0;
    bool newTradeServer = false;
    bool newPushServer = false;
    int switchSiteIndex = 0; // [LoginServer] AutoIndex, 1-based
    int siteCount = 0;
};

// What one tick decides, in the order the tick does it.
struct ReconnectTick {
    int switchToSite = 0;     // 0: no server switch
    std::string tradeRequest; // "Trade", "NewTrade" or empty
    std::string pushRequest;  // "HQ", "NewHQ" or empty
    bool rearm = false;
};

class ReconnectPlan {
public:
    // The site a server switch asks, or 0 when none starts.
    static int ServerChangeSite(const LinkSupervisionState& state);
    static ReconnectTick Tick(const LinkSupervisionState& state);
    // A site chosen in the connect popup starts a switch unless it is the ticked one
    // while both links are up.
    static bool SiteChoiceActs(bool ticked, bool tradeUp, bool pushUp) {
        return !ticked || !tradeUp || !pushUp;
    }

    // Reconnect attempts of either reconnector before another server is asked for.
    static constexpr int AttemptsBeforeSwitch = 2;
};
