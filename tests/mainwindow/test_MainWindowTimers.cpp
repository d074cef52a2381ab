/*
 * Checks the timers of the main window by their state rather than by waiting for them to fire. A
 * freshly built MainWindowTimers must have its names and intervals set and nothing active. The
 * option tests then switch single timers through the apply methods, the tick test calls systemTick
 * by hand, and the shutdown test starts timers and stops them again.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindowTimers.h"

namespace {

TEST(MainWindowTimers, NamesIntervalsAndNothingRunningBeforeLogin) {
    MainWindowTimers timers;
    struct Row {
        QTimer& timer;
        const char* name;
        int interval;
    };
    const Row rows[] = {
        {timers.tmrSys(), "tmrSys", 200},
        {timers.tmrRefresh(), "tmrRefresh", 1000},
        {timers.tmrReconn(), "tmrReconn", 2000},
        {timers.tmrRefreshHQ(), "tmrRefreshHQ", 500},
        {timers.tmrQuotation(), "tmrQuotation", 500},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.timer.objectName(), row.name);
        EXPECT_EQ(row.timer.interval(), row.interval) << row.name;
        EXPECT_FALSE(row.timer.isActive()) << row.name;
    }
}

TEST(MainWindowTimers, QuoteFlashTimerFollowsItsOption) {
    MainWindowTimers timers;
    // An asked interval of 30 reads back as 100, so small values are raised, while 700 below is
    // taken as given even though the same call switches the timer off.
    timers.applyQuoteFlash(true, 30);
    EXPECT_TRUE(timers.tmrRefreshHQ().isActive());
    EXPECT_EQ(timers.tmrRefreshHQ().interval(), 100);
    timers.applyQuoteFlash(false, 700);
    EXPECT_FALSE(timers.tmrRefreshHQ().isActive());
    EXPECT_EQ(timers.tmrRefreshHQ().interval(), 700);
}

TEST(MainWindowTimers, QuoteSoundTimerFollowsItsOption) {
    MainWindowTimers timers;
    timers.applyQuoteSound(true);
    EXPECT_TRUE(timers.tmrQuotation().isActive());
    timers.applyQuoteSound(false);
    EXPECT_FALSE(timers.tmrQuotation().isActive());
}

TEST(MainWindowTimers, SystemTickRunsEveryStepAndRestarts) {
    MainWindowTimers timers;
    std::vector<int> calls;
    // The middle step throws, and neither the step after it nor the next tick may suffer. Tick 1
    // gives 11 and 21, tick 2 gives 12 and 22, and both ticks count.
    timers.setSystemSteps({
        [&](int tick) { calls.push_back(10 + tick); },
        [&](int) { throw std::runtime_error("clock failed"); },
        [&](int tick) { calls.push_back(20 + tick); },
    });
    timers.systemTick();
    timers.systemTick();
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 12, 22}));
    EXPECT_EQ(timers.systemTickCount(), 2);
    EXPECT_TRUE(timers.tmrSys().isActive());
}

TEST(MainWindowTimers, ShutdownStopsRefreshSystemAndReconnect) {
    MainWindowTimers timers;
    timers.tmrSys().start();
    timers.tmrRefresh().start();
    timers.tmrReconn().start();
    timers.applyQuoteFlash(true, 500);
    timers.stopAtShutdown();
    EXPECT_FALSE(timers.tmrSys().isActive());
    EXPECT_FALSE(timers.tmrRefresh().isActive());
    EXPECT_FALSE(timers.tmrReconn().isActive());
}

} // namespace
