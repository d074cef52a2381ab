/*
 * Two refresh classes are driven against a fake host that logs its queries as text, so each
 * expectation is a list of calls in order. TriggerRefresh records a wish, and RunDue serves it if
 * enough time has passed; IsWanted tells whether a wish is still open. All but the last test call
 * RunDue themselves under a ManualClock, which is installed before the refresh object is built and
 * outlives it.
 */
#include <atomic>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "IRefreshHost.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "TRCEntrustRefresh.h"
#include "TRCThreadRefresh.h"

namespace {

// The public fields are the answers a test sets before it triggers a refresh. The calls vector has
// no lock, so when real threads are at work it is read only after both refreshers are stopped.
class FakeRefreshHost : public IRefreshHost {
public:
    int ActiveTradePage() const override { return page; }
    bool ShowHoldsTicked() const override { return showHolds; }
    bool FundHoldOption() const override { return fundHold; }
    bool ProfitPluginLoaded() const override { return profitPlugin; }
    bool TradeLinkUp() const override { return linkUp; }
    void QueryHolds() override { calls.push_back("holds"); }
    void QueryFund() override { calls.push_back("fund"); }
    void QueryEntrusts(const std::string& start) override { calls.push_back("entrusts " + start); }
    void QueryTrades(const std::string& start) override { calls.push_back("trades " + start); }

    int page = 0;
    bool showHolds = false;
    bool fundHold = false;
    bool profitPlugin = false;
    bool linkUp = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(TRCThreadRefresh, QueriesByPage) {
    struct Case {
        int page;
        bool showHolds;
        bool fundHold;
        bool profitPlugin;
        bool linkUp;
        Calls expected;
    };
    // The order inside expected matters: page 4 asks for the fund before the holds. There either
    // fundHold or profitPlugin is enough to add the fund, while page 2 asks for it with
    // profitPlugin and not with fundHold alone.
    const Case cases[] = {
        {0, true, false, false, true, {"holds"}},
        {0, true, false, true, true, {"holds", "fund"}},
        {0, false, false, true, false, {}},
        {3, false, false, false, true, {"fund"}},
        {4, false, true, false, true, {"fund", "holds"}},
        {4, false, false, true, true, {"fund", "holds"}},
        {4, false, false, false, true, {"holds"}},
        {2, false, false, true, true, {"fund"}},
        {2, false, true, false, true, {}},
    };
    for (const Case& c : cases) {
        ScopedService<ClockService, ManualClock> clock;
        clock->setTickCount(5000);
        FakeRefreshHost host;
        host.page = c.page;
        host.showHolds = c.showHolds;
        host.fundHold = c.fundHold;
        host.profitPlugin = c.profitPlugin;
        host.linkUp = c.linkUp;
        TRCThreadRefresh refresh(host);
        refresh.TriggerRefresh();
        refresh.RunDue();
        EXPECT_EQ(host.calls, c.expected) << c.page;
        // The wish is used up even when no query went out, as on page 2 with only fundHold set.
        // Otherwise it would stay open and fire later.
        EXPECT_FALSE(refresh.IsWanted());
    }
}

TEST(TRCThreadRefresh, AWishWithinTheIntervalWaitsUntilItHasPassed) {
    ScopedService<ClockService, ManualClock> clock;
    clock->setTickCount(10000);
    FakeRefreshHost host;
    host.page = 3;
    TRCThreadRefresh refresh(host);
    refresh.RunDue();
    EXPECT_TRUE(host.calls.empty()); // nothing wanted
    refresh.TriggerRefresh();
    refresh.RunDue();
    ASSERT_EQ(host.calls.size(), 1u);
    clock->advance(300);
    refresh.TriggerRefresh();
    refresh.RunDue();
    // The refresh ran at 10000 and the second wish came at 10300. This brings the clock to 11000,
    // exactly 1000 ms after the refresh, which is still too early; the next step to 11001 makes it
    // due. The limit is therefore "more than 1000", counted from the last refresh and not from the
    // wish.
    clock->advance(700);
    refresh.RunDue();
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(refresh.IsWanted());
    clock->advance(1);
    refresh.RunDue();
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_FALSE(refresh.IsWanted());
}

// The first wish after creation is due at once at any uptime, also past 2^31 ms,
// and the interval holds across the wrap of the 32-bit tick count.
TEST(RefreshThreads, FirstRefreshIsDueAtOnceAtAnyUptimeAndTheIntervalHoldsAcrossTheWrap) {
    // The first two values are negative when read as signed 32-bit numbers, and the third lies 256
    // ms before the wrap.
    for (const std::uint32_t start : {0x80000001u, 0xC0000000u, 0xFFFFFF00u}) {
        ScopedService<ClockService, ManualClock> clock;
        clock->setTickCount(start);
        FakeRefreshHost host;
        host.page = 3;
        TRCThreadRefresh positions(host);
        // Page 3 gives this refresher nothing to query, so it adds no call and only its wish is
        // cleared.
        TRCEntrustRefresh entrusts(host);
        positions.TriggerRefresh();
        entrusts.TriggerRefresh();
        positions.RunDue();
        entrusts.RunDue();
        EXPECT_EQ(host.calls, (Calls{"fund"})) << start;
        EXPECT_FALSE(positions.IsWanted()) << start;
        EXPECT_FALSE(entrusts.IsWanted()) << start;

        // From 0xFFFFFF00 the count becomes 344, since 256 of the 600 ms are used up by the wrap.
        // The elapsed time must come from an unsigned 32-bit difference, which still yields 600;
        // with 401 more it is 1001 and the waiting wish runs.
        clock->advance(600); // 0xFFFFFF00 wraps here
        positions.TriggerRefresh();
        positions.RunDue();
        EXPECT_EQ(host.calls.size(), 1u) << start;
        clock->advance(401);
        positions.RunDue();
        EXPECT_EQ(host.calls, (Calls{"fund", "fund"})) << start;
    }
}

TEST(TRCEntrustRefresh, DealPageQueriesDealsAndOtherPagesOnlyClearTheWish) {
    struct Case {
        int page;
        Calls expected;
    };
    const Case cases[] = {
        {0, {"entrusts 99999999"}}, {1, {"entrusts 99999999"}}, {2, {"trades 99999999"}}, {5, {}}};
    for (const Case& c : cases) {
        ScopedService<ClockService, ManualClock> clock;
        clock->setTickCount(1000);
        FakeRefreshHost host;
        host.page = c.page;
        TRCEntrustRefresh refresh(host);
        refresh.TriggerRefresh();
        refresh.RunDue();
        EXPECT_EQ(host.calls, c.expected);
        EXPECT_FALSE(refresh.IsWanted());
    }
}

// A burst of wishes, on the real clock and threads: one refresh each.
TEST(RefreshThreads, ABurstOfWishesGivesOneRefreshEach) {
    FakeRefreshHost host;
    host.page = 4;
    host.fundHold = true;
    TRCThreadRefresh positions(host);
    TRCEntrustRefresh entrusts(host);
    for (int i = 0; i < 20; ++i) {
        positions.TriggerRefresh();
        entrusts.TriggerRefresh();
    }
    // The wishes are served without RunDue being called here, so the test pumps events until both
    // flags are down.
    pumpEventsUntil([&] { return !positions.IsWanted() && !entrusts.IsWanted(); });
    positions.Stop();
    entrusts.Stop();
    // Twenty wishes fold into one: the positions side gives one fund and one holds query, and the
    // entrust side has nothing to ask on page 4.
    EXPECT_EQ(host.calls, (Calls{"fund", "holds"}));
}

} // namespace
