/*
 * Maps entrust properties to order types and decides, from the ticks it is handed, whether an
 * order goes live, fills on arrival or fills while resting. No function keeps state, so the stage
 * an order has reached is for the caller to hold. The questions follow an order's life: Triggered
 * while it waits, ArrivalPrice when it goes live, RestingFills after that. Combinations have the
 * same arrival and resting steps, taken on the difference between two ticks.
 */
#include "PeerOrderRules.h"

namespace {

// Prices lie on whole steps; a hair of slack keeps decimal steps on them.
constexpr double kPriceSlack = 1e-9;

} // namespace

PeerOrderRules::Type PeerOrderRules::TypeOf(const std::string& property) {
    if (property == "1") {
        return Type::Market;
    }
    if (property == "2") {
        return Type::StopMarket;
    }
    if (property == "3") {
        return Type::TakeProfitMarket;
    }
    if (property == "4") {
        return Type::StopLimit;
    }
    return property == "5" ? Type::TakeProfitLimit : Type::Limit;
}

char PeerOrderRules::PropertyOf(Type type) {
    // Relies on the enumerators standing in the order of the property digits: Limit gives '0',
    // StopLimit gives '4'. Reordering Type would break the match with TypeOf.
    return static_cast<char>('0' + static_cast<int>(type));
}

bool PeerOrderRules::WaitsForTrigger(Type type) {
    return type != Type::Limit && type != Type::Market;
}

bool PeerOrderRules::AtMarket(Type type) {
    return type == Type::Market || type == Type::StopMarket || type == Type::TakeProfitMarket;
}

bool PeerOrderRules::Triggered(Type type, bool buy, double trigger, double last) {
    const bool stop = type == Type::StopMarket || type == Type::StopLimit;
    const bool takeProfit = type == Type::TakeProfitMarket || type == Type::TakeProfitLimit;
    // Limit and market orders wait for nothing, so trigger and last are not looked at.
    if (!stop && !takeProfit) {
        return true;
    }
    const bool rises = stop == buy; // a buy stop and a sell take-profit wait for a rise
    // With a trigger of 3500, a take-profit sell goes off at a last of 3500 or more, a stop sell
    // at 3500 or less.
    return rises ? last >= trigger - kPriceSlack : last <= trigger + kPriceSlack;
}

std::optional<double> PeerOrderRules::ArrivalPrice(bool buy, bool atMarket, double limit,
                                                   const PeerMarket::Tick& tick) {
    const PeerMarket::Level& best = buy ? tick.asks[0] : tick.bids[0];
    // No volume means an empty side, whose price must not be used; the test stands before the
    // market case so that it holds there too.
    if (best.volume <= 0) {
        return std::nullopt;
    }
    if (atMarket) {
        return best.price;
    }
    const bool meets = buy ? best.price <= limit + kPriceSlack : best.price >= limit - kPriceSlack;
    return meets ? std::optional<double>(best.price) : std::nullopt;
}

bool PeerOrderRules::RestingFills(bool buy, double limit, const PeerMarket::Tick& tick) {
    return buy ? tick.last <= limit + kPriceSlack : tick.last >= limit - kPriceSlack;
}

std::optional<PeerOrderRules::LegPrices>
PeerOrderRules::CombinationArrival(bool buy, double limit, const PeerMarket::Tick& first,
                                   const PeerMarket::Tick& second) {
    const PeerMarket::Level& firstBest = buy ? first.asks[0] : first.bids[0];
    const PeerMarket::Level& secondBest = buy ? second.bids[0] : second.asks[0];
    if (firstBest.volume <= 0 || secondBest.volume <= 0) {
        return std::nullopt;
    }
    // A buy with the first leg's ask at 3500 and the second's bid at 3400 pays 100, so it meets a
    // limit of 100 or more.
    const double spread = firstBest.price - secondBest.price;
    const bool meets = buy ? spread <= limit + kPriceSlack : spread >= limit - kPriceSlack;
    return meets ? std::optional<LegPrices>({firstBest.price, secondBest.price}) : std::nullopt;
}

std::optional<PeerOrderRules::LegPrices>
PeerOrderRules::CombinationResting(bool buy, double limit, const PeerMarket::Tick& first,
                                   const PeerMarket::Tick& second) {
    const double spread = first.last - second.last;
    const bool fills = buy ? spread <= limit + kPriceSlack : spread >= limit - kPriceSlack;
    // Lasts of 3500 and 3410 differ by 90, which fills a buy limited to 100; the legs become 3500
    // and 3400, so their difference is exactly the limit.
    return fills ? std::optional<LegPrices>({first.last, first.last - limit}) : std::nullopt;
}
