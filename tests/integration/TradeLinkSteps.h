#pragma once

#include <chrono>
#include <thread>

#include "ILinkSettings.h"
#include "ISessionRecord.h"
#include "LinkEndpoint.h"
#include "TFuturesZ4Comm.h"

// The trade link opened to the session's trade server, as the login does; the connect's
// return code.
inline int OpenTradeLink(TFuturesZ4Comm& trade, const ISessionRecord& session,
                         const ILinkSettings& settings) {
    trade.ConfigureTrade(LinkEndpoint::TradeOf(session, settings), LinkProxy{});
    trade.NewTradeLink();
    return trade.ConnectTrade();
}

// Whether the opened trade link gets ready for requests within about five seconds.
inline bool WaitTradeLinkReady(TFuturesZ4Comm& trade) {
    for (int check = 0; check < 11; ++check) {
        if (trade.TradeLinkReady())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}
