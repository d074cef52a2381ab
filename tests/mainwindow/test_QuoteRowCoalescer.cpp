/*
 * Exercises a coalescer that gathers pushed quotes and hands the newest one per contract to a
 * callback when drained. The first test stays on one thread and counts how often a drain is
 * scheduled. The second pushes from another thread while the test thread keeps draining.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "QuoteRowCoalescer.h"
#include "THqCache.h"

namespace {

THqData QuoteRowQuote(const std::string& code, double last) {
    THqData quote{};
    // The value-initialized quote supplies the terminating zero, provided the code is shorter than
    // the field.
    std::memcpy(quote.ContractCode, code.c_str(), std::min(code.size(), sizeof quote.ContractCode));
    quote.CurrentPrice = last;
    return quote;
}

TEST(QuoteRowCoalescer, EachContractOncePerDrainWithItsNewestQuote) {
    THqCache cache;
    int scheduled = 0;
    QuoteRowCoalescer coalescer(cache, [&] { ++scheduled; });
    for (int i = 1; i <= 5; ++i) {
        coalescer.Push(QuoteRowQuote("a1105", 4000 + i));
        coalescer.Push(QuoteRowQuote("m1109", 3000 + i));
    }
    EXPECT_EQ(scheduled, 1) << "one drain for the burst";

    std::map<std::string, double> written;
    EXPECT_EQ(coalescer.Drain([&](const THqData& q) {
        // emplace returns false for a key already present, so a contract written twice in one
        // drain fails here.
        EXPECT_TRUE(written.emplace(q.ContractCode, q.CurrentPrice).second);
    }),
              2u);
    EXPECT_EQ(written, (std::map<std::string, double>{{"a1105", 4005}, {"m1109", 3005}}));
    EXPECT_EQ(cache.QuoteCount(), 2u);

    EXPECT_EQ(coalescer.Drain([](const THqData&) { ADD_FAILURE(); }), 0u);
    coalescer.Push(QuoteRowQuote("a1105", 1));
    EXPECT_EQ(scheduled, 2) << "the next quote after a drain schedules again";
}

TEST(QuoteRowCoalescer, PushesFromAnotherThreadLoseNoContract) {
    THqCache cache;
    // No scheduling callback is given; the loop below polls instead.
    QuoteRowCoalescer coalescer(cache, {});
    std::atomic<bool> done{false};
    std::thread pusher([&] {
        for (int round = 0; round < 200; ++round)
            for (int c = 0; c < 50; ++c)
                coalescer.Push(QuoteRowQuote("c" + std::to_string(c), round));
        done = true;
    });
    std::map<std::string, double> shown;
    const auto write = [&](const THqData& q) { shown[q.ContractCode] = q.CurrentPrice; };
    while (!done)
        coalescer.Drain(write);
    pusher.join();
    // Quotes pushed after the loop's last drain are still waiting once done is seen, so one more
    // drain must follow the join.
    coalescer.Drain(write);
    for (const auto& [code, last] : shown)
        EXPECT_EQ(last, 199) << code;
    EXPECT_EQ(shown.size(), 50u);
}

} // namespace
