/*
 * Runs one random price walk per contract and turns the walks into quotes. Prices are held as
 * whole numbers of steps and become decimals only in TickOf, so repeated moves add no rounding
 * error. Step and SetPrice both go through Trade, which keeps the price within its limits and
 * draws volumes and depth from the one generator; the numbers a seed gives therefore depend on the
 * order of the calls. ArbitQuote combines the quotes of two legs and may add a walk for a leg,
 * which then moves with the others.
 */
#include "PeerMarket.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// The whole text must be a number: empty text or "12a" gives the fallback.
double PeerMarketNumber(const std::string& text, double fallback) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The leading letters of a code, so "rb2410" gives "rb". The cast is needed because isalpha is
// undefined for negative char values.
std::string ProductOf(const std::string& code) {
    std::size_t end = 0;
    while (end < code.size() && std::isalpha(static_cast<unsigned char>(code[end]))) {
        ++end;
    }
    return code.substr(0, end);
}

// The legs of "leg1&leg2", where leg 1 may follow a type word and a blank.
std::optional<std::pair<std::string, std::string>> LegsOf(const std::string& code) {
    const std::size_t amp = code.find('&');
    if (amp == std::string::npos) {
        return std::nullopt;
    }
    // With "SP a2501&a2505" the part before '&' is "SP a2501", and what follows its first blank is
    // the leg "a2501".
    std::string first = code.substr(0, amp);
    if (const std::size_t blank = first.find(' '); blank != std::string::npos) {
        first = first.substr(blank + 1);
    }
    std::string second = code.substr(amp + 1);
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    return std::make_pair(first, second);
}

} // namespace

PeerMarket::PeerMarket(const std::vector<PeerContract>& contracts, std::uint32_t seed)
    : random_(seed) {
    for (const PeerContract& contract : contracts) {
        walks_.emplace(contract.code, NewWalk(contract));
    }
}

void PeerMarket::Seed(std::uint32_t seed) {
    random_.seed(seed);
}

PeerMarket::Walk PeerMarket::NewWalk(const PeerContract& contract) const {
    Walk walk;
    walk.contract = contract;
    walk.step = PeerMarketNumber(contract.priceStep, 1);
    // The step divides every price, so zero or a negative value is replaced by 1.
    if (walk.step <= 0) {
        walk.step = 1;
    }
    // A little slack so that limits written in decimals still land on their step.
    walk.lowerTicks = static_cast<long long>(
        std::ceil(PeerMarketNumber(contract.lowerLimit, 0) / walk.step - 1e-6));
    walk.upperTicks = static_cast<long long>(
        std::floor(PeerMarketNumber(contract.upperLimit, 0) / walk.step + 1e-6));
    // Limits in the wrong order shrink to the lower one, since std::clamp in Trade needs an upper
    // bound that is not below the lower.
    walk.upperTicks = std::max(walk.upperTicks, walk.lowerTicks);
    // The walk starts halfway: limits of 90 and 110 with a step of 0.5 give ticks 180 and 220, and
    // a start of 200, which is the price 100.
    walk.startTicks = (walk.lowerTicks + walk.upperTicks) / 2;
    walk.lastTicks = walk.highTicks = walk.lowTicks = walk.startTicks;
    walk.openInterest = 5000;
    for (int level = 0; level < 5; ++level) {
        walk.bidVolumes[level] = walk.askVolumes[level] = 10 + level;
    }
    return walk;
}

void PeerMarket::Trade(Walk& walk, long long ticks) {
    walk.lastTicks = std::clamp(ticks, walk.lowerTicks, walk.upperTicks);
    walk.highTicks = std::max(walk.highTicks, walk.lastTicks);
    walk.lowTicks = std::min(walk.lowTicks, walk.lastTicks);
    std::uniform_int_distribution<int> lots(1, 20);
    const int traded = lots(random_);
    walk.volume += traded;
    // Turnover is price times lots without the contract's lots per hand, so dividing it by the
    // volume in TickOf gives an average price.
    walk.turnover += static_cast<double>(walk.lastTicks) * walk.step * traded;
    walk.openInterest += std::uniform_int_distribution<int>(-5, 5)(random_);
    std::uniform_int_distribution<int> depth(1, 50);
    for (int level = 0; level < 5; ++level) {
        walk.bidVolumes[level] = depth(random_);
        walk.askVolumes[level] = depth(random_);
    }
}

void PeerMarket::Step() {
    std::uniform_int_distribution<int> move(-2, 2);
    // The map is visited in code order, so the draws fall to the same contracts each time a seed
    // is repeated.
    for (auto& [code, walk] : walks_) {
        Trade(walk, walk.lastTicks + move(random_));
    }
}

bool PeerMarket::SetPrice(const std::string& code, double price) {
    const auto found = walks_.find(code);
    if (found == walks_.end()) {
        return false;
    }
    Walk& walk = found->second;
    // Rounds to the nearest step: 100.3 with a step of 0.5 is 200.6 steps, so it trades at 201,
    // which is 100.5. A price beyond a limit trades at the limit and still returns true.
    Trade(walk, std::llround(price / walk.step));
    return true;
}

PeerMarket::Tick PeerMarket::TickOf(const Walk& walk) const {
    const auto price = [&](long long ticks) { return static_cast<double>(ticks) * walk.step; };
    Tick tick;
    tick.code = walk.contract.code;
    tick.exchange = walk.contract.exchange;
    tick.step = walk.step;
    tick.upper = price(walk.upperTicks);
    tick.lower = price(walk.lowerTicks);
    tick.preSettle = tick.preClose = tick.open = price(walk.startTicks);
    tick.last = price(walk.lastTicks);
    tick.high = price(walk.highTicks);
    tick.low = price(walk.lowTicks);
    tick.average = walk.volume > 0 ? walk.turnover / walk.volume : tick.last;
    for (int level = 0; level < 5; ++level) {
        // The book stays inside the limits: a level beyond them is empty.
        const long long bid = walk.lastTicks - 1 - level;
        // At the upper limit every ask lies beyond it, so all five ask levels keep price 0 and
        // volume 0 while the bids remain.
        const long long ask = walk.lastTicks + 1 + level;
        if (bid >= walk.lowerTicks) {
            tick.bids[level] = {price(bid), walk.bidVolumes[level]};
        }
        if (ask <= walk.upperTicks) {
            tick.asks[level] = {price(ask), walk.askVolumes[level]};
        }
    }
    tick.volume = walk.volume;
    tick.openInterest = walk.openInterest;
    tick.preOpenInterest = 5000;
    return tick;
}

std::optional<PeerMarket::Tick> PeerMarket::Quote(const std::string& code) const {
    const auto found = walks_.find(code);
    if (found == walks_.end()) {
        return std::nullopt;
    }
    return TickOf(found->second);
}

std::vector<std::string> PeerMarket::Codes() const {
    std::vector<std::string> codes;
    for (const auto& [code, walk] : walks_) {
        codes.push_back(code);
    }
    return codes;
}

// Finds the walk of a code or makes one from the first known contract with the same product
// letters, taking over that contract's limits and step. Nothing is made for a code without leading
// letters or with nothing after them.
PeerMarket::Walk* PeerMarket::FindOrDerive(const std::string& code) {
    if (const auto found = walks_.find(code); found != walks_.end()) {
        return &found->second;
    }
    const std::string product = ProductOf(code);
    if (product.empty() || product.size() == code.size()) {
        return nullptr;
    }
    for (const auto& [known, walk] : walks_) {
        if (ProductOf(known) == product) {
            PeerContract contract = walk.contract;
            contract.code = code;
            Walk derived = NewWalk(contract);
            // The new walk continues from the known contract's last price, while its open and
            // previous prices stay at the midpoint of the limits.
            derived.lastTicks = derived.highTicks = derived.lowTicks = walk.lastTicks;
            // Inserting into a map leaves pointers to other entries valid, so ArbitQuote can still
            // use its first leg after the second was added.
            return &walks_.emplace(code, derived).first->second;
        }
    }
    return nullptr;
}

std::optional<PeerMarket::ArbitTick> PeerMarket::ArbitQuote(const std::string& code) {
    const auto legs = LegsOf(code);
    if (!legs) {
        return std::nullopt;
    }
    Walk* first = FindOrDerive(legs->first);
    Walk* second = FindOrDerive(legs->second);
    if (!first || !second) {
        return std::nullopt;
    }
    const Tick a = TickOf(*first);
    const Tick b = TickOf(*second);
    ArbitTick tick;
    tick.code = code;
    tick.type = ProductOf(legs->first) == ProductOf(legs->second) ? '1' : '2';
    // Selling the combination sells leg 1 at its bid and buys leg 2 at its ask. A bid of 100 for 3
    // lots against an ask of 95 for 8 gives a bid of 5 for 3 lots; the ask side mirrors this.
    tick.bid = {a.bids[0].price - b.asks[0].price, std::min(a.bids[0].volume, b.asks[0].volume)};
    tick.ask = {a.asks[0].price - b.bids[0].price, std::min(a.asks[0].volume, b.bids[0].volume)};
    for (int level = 0; level < 5; ++level) {
        tick.totalBid += std::min(a.bids[level].volume, b.asks[level].volume);
        tick.totalAsk += std::min(a.asks[level].volume, b.bids[level].volume);
    }
    // These are the widest spreads the two ranges allow, not spreads that were seen at one moment.
    tick.high = a.high - b.low;
    tick.low = a.low - b.high;
    tick.upper = a.upper - b.lower;
    tick.lower = a.lower - b.upper;
    return tick;
}
