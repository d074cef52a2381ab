#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PeerData.h"

// The simulated market: one price walk per contract of the book, in whole price
// steps between the contract's limits, from a seed so that a run can be repeated.
// Combination quotes are made from their two legs. Not thread-safe: its owner locks.
class PeerMarket {
public:
    struct Level {
        double price = 0;
        int volume = 0;
    };
    struct Tick {
        std::string code;
        std::string exchange;
        double step = 1;
        double upper = 0;
        double lower = 0;
        double preSettle = 0;
        double preClose = 0;
        double open = 0;
        double last = 0;
        double high = 0;
        double low = 0;
        double average = 0;
        Level bids[5];
        Level asks[5];
        int volume = 0;
        int openInterest = 0;
        int preOpenInterest = 0;
    };
    struct ArbitTick {
        std::string code; // as subscribed: maybe a type word, a blank, leg 1 "&" leg 2
        char type = '1';  // '1' same product, '2' two products
        Level bid;
        Level ask;
        int totalBid = 0;
        int totalAsk = 0;
        double high = 0;
        double low = 0;
        double upper = 0;
        double lower = 0;
    };

    explicit PeerMarket(const std::vector<PeerContract>& contracts, std::uint32_t seed = 1);

    void Seed(std::uint32_t seed);
    // Every contract moves by at most two steps, within its limits.
    void Step();
    // Moves one contract to a price (rounded to its step, kept within its limits);
    // false for an unknown code.
    bool SetPrice(const std::string& code, double price);

    std::optional<Tick> Quote(const std::string& code) const;
    // Nothing when a leg has no walk (a leg of another month of a known product walks
    // with that product's limits).
    std::optional<ArbitTick> ArbitQuote(const std::string& code);
    std::vector<std::string> Codes() const;

private:
    struct Walk {
        PeerContract contract;
        double step = 1;
        long long lowerTicks = 0;
        long long upperTicks = 0;
        long long startTicks = 0;
        long long lastTicks = 0;
        long long highTicks = 0;
        long long lowTicks = 0;
        double turnover = 0;
        int volume = 0;
        int openInterest = 0;
        int bidVolumes[5] = {};
        int askVolumes[5] = {};
    };

    Walk NewWalk(const PeerContract& contract) const;
    Walk* FindOrDerive(const std::string& code);
    void Trade(Walk& walk, long long ticks);
    Tick TickOf(const Walk& walk) const;

    std::map<std::string, Walk> walks_;
    std::mt19937 random_;
};
