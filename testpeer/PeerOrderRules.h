#pragma once

#include <optional>
#include <string>

#include "PeerMarket.h"

// How the simulated counter's orders meet its market, as at an exchange. A stop-loss or
// take-profit order waits until the last price reaches its trigger, then goes live.
// A live order that meets the opposite best price on arrival fills there at once: a buy
// at the best ask, a sell at the best bid, never worse than its limit. An order at the
// market takes the opposite best price whatever it is, and finds nothing to meet when
// that side of the book is empty (a locked limit). A limit order that does not meet it
// rests, and fills at its own price once the market trades at or through it.
struct PeerOrderRules {
    // The entrust properties of the general entrust window (futu_entrust_prop).
    enum class Type { Limit, Market, StopMarket, TakeProfitMarket, StopLimit, TakeProfitLimit };

    // Any other property ("0", a combination's "7", none) is a limit order.
    static Type TypeOf(const std::string& property);
    static char PropertyOf(Type type);
    static bool WaitsForTrigger(Type type);
    // Live, it has no price of its own and takes the market's.
    static bool AtMarket(Type type);
    // Whether the last price sets off a waiting order: a stop-loss buy when the market
    // rises to its trigger, a stop-loss sell when it falls to it, a take-profit the
    // other way round.
    static bool Triggered(Type type, bool buy, double trigger, double last);
    // The price a live order fills at as it arrives; nothing when it rests or, at the
    // market, finds nothing to meet.
    static std::optional<double> ArrivalPrice(bool buy, bool atMarket, double limit,
                                              const PeerMarket::Tick& tick);
    // Whether a resting limit order fills at its own price now.
    static bool RestingFills(bool buy, double limit, const PeerMarket::Tick& tick);

    // A combination buys its first leg and sells its second (a sell the other way round);
    // its price is the first leg's less the second's, and may be 0 or below.
    struct LegPrices {
        double first = 0;
        double second = 0;
    };
    // On arrival it meets the legs' opposite best prices when their difference is no worse
    // than its limit, and takes them.
    static std::optional<LegPrices> CombinationArrival(bool buy, double limit,
                                                       const PeerMarket::Tick& first,
                                                       const PeerMarket::Tick& second);
    // Resting, it fills at its own price once the legs' last prices trade at or through
    // it: the first leg at its last, the second at that less the limit.
    static std::optional<LegPrices> CombinationResting(bool buy, double limit,
                                                       const PeerMarket::Tick& first,
                                                       const PeerMarket::Tick& second);
};
