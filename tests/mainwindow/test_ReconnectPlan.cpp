/*
 * Tests the decision that follows from the state of a trade and a push link: which reconnects to
 * request, whether to switch to another site and whether the timer runs again. The input is one
 * plain state value and the result is returned, so the cases need neither a network nor a clock.
 */
#include <gtest/gtest.h>

#include "ReconnectPlan.h"

namespace {

// Site 2 of 3 is a valid target, so unless a case overrides the index, a result of 0 comes from
// the other inputs.
LinkSupervisionState Links(bool tradeUp, bool pushUp) {
    LinkSupervisionState state;
    state.tradeUp = tradeUp;
    state.pushUp = pushUp;
    state.switchSiteIndex = 2;
    state.siteCount = 3;
    return state;
}

TEST(ReconnectPlan, BothLinksUpQueueNothingAndStopTheTimer) {
    LinkSupervisionState state = Links(true, true);
    // Five attempts exceed the two that allow a switch, so this shows that working links outweigh
    // the counters.
    state.tradeAttempts = 5;
    state.pushAttempts = 5;
    const ReconnectTick tick = ReconnectPlan::Tick(state);
    EXPECT_EQ(tick.switchToSite, 0);
    EXPECT_TRUE(tick.tradeRequest.empty());
    EXPECT_TRUE(tick.pushRequest.empty());
    EXPECT_FALSE(tick.rearm);
}

TEST(ReconnectPlan, ADownLinkIsReconnectedOnItsOldOrNewServer) {
    struct Case {
        bool tradeUp, pushUp, newTrade, newPush;
        const char* trade;
        const char* push;
    };
    // An empty string means no request for that link. In the last case both are down and only the
    // trade server is new, so the two names are chosen independently.
    const Case cases[] = {
        {false, true, false, false, "Trade", ""},      {false, true, true, false, "NewTrade", ""},
        {true, false, false, false, "", "HQ"},         {true, false, false, true, "", "NewHQ"},
        {false, false, true, false, "NewTrade", "HQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trade) + "/" + c.push);
        LinkSupervisionState state = Links(c.tradeUp, c.pushUp);
        state.newTradeServer = c.newTrade;
        state.newPushServer = c.newPush;
        const ReconnectTick tick = ReconnectPlan::Tick(state);
        EXPECT_EQ(tick.tradeRequest, c.trade);
        EXPECT_EQ(tick.pushRequest, c.push);
        EXPECT_TRUE(tick.rearm);
    }
}

TEST(ReconnectPlan, ServerSwitchAfterTwoAttemptsOfEitherReconnector) {
    struct Case {
        int tradeAttempts, pushAttempts;
        bool busy;
        int autoIndex;
        int site;
    };
    // The counters are not added up: 1 and 1 give no switch, while 2 on either side does. Sites
    // count from 1, so with three of them index 3 is accepted and 0 and 4 are not.
    const Case cases[] = {
        {1, 0, false, 2, 0}, // too early
        {1, 1, false, 2, 0}, {2, 0, false, 2, 2},
        {0, 2, false, 2, 2}, {2, 2, true, 2, 0}, // one switch at a time
        {2, 0, false, 0, 0},                     // no site to switch to
        {2, 0, false, 4, 0},                     // beyond the site list
        {2, 0, false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tradeAttempts << "/" << c.pushAttempts << " busy "
                                          << c.busy << " index " << c.autoIndex);
        LinkSupervisionState state = Links(false, true);
        state.tradeAttempts = c.tradeAttempts;
        state.pushAttempts = c.pushAttempts;
        state.switcherBusy = c.busy;
        state.switchSiteIndex = c.autoIndex;
        EXPECT_EQ(ReconnectPlan::ServerChangeSite(state), c.site);
        // A tick has to report the same site as the direct question above.
        EXPECT_EQ(ReconnectPlan::Tick(state).switchToSite, c.site);
    }
}

TEST(ReconnectPlan, TheTickedSiteActsOnlyWhileALinkIsDown) {
    // Only three true flags give false; a single false one, in whichever position, is enough to
    // act.
    EXPECT_FALSE(ReconnectPlan::SiteChoiceActs(true, true, true));
    EXPECT_TRUE(ReconnectPlan::SiteChoiceActs(true, false, true));
    EXPECT_TRUE(ReconnectPlan::SiteChoiceActs(true, true, false));
    EXPECT_TRUE(ReconnectPlan::SiteChoiceActs(false, true, true));
}

} // namespace
