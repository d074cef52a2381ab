/*
 * Checks when the reconnect timer asks for a reconnect and when it starts a switch to another
 * server. The tests mark links as down on the fake host, call Tick or RequestServerChange, and
 * read the attempt counters of the two reconnect workers. Those workers run in the background, so
 * Settle has to come between a request and the check of its result. A local LoginSite answers the
 * server switch and records its requests.
 */
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeReconnectHost.h"
#include "FixedText.h"
#include "LoginSite.h"
#include "ReconnectTimerWork.h"
#include "TRCThreadManager.h"

namespace {

using namespace std::chrono_literals;

constexpr int kTrade = IReconnectLinks::TradeLink;
constexpr int kPush = IReconnectLinks::PushLink;

LoginSiteEntry Entry(const char* name, std::uint16_t port) {
    LoginSiteEntry entry{};
    FixedText::write(entry.name, name);
    FixedText::write(entry.address, "127.0.0.1");
    // The entry stores a signed port, so numbers above 32767 turn negative: 50000 becomes -15536,
    // and casting back to 16 bits unsigned restores it.
    entry.port = static_cast<std::int16_t>(port);
    return entry;
}

// The link objects are missing, so every reconnect attempt fails and only counts.
class ReconnectTimerWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answer comes late, so the switch is still running when the next tick looks.
        site.setAnswerDelayMs(300);
        ASSERT_TRUE(site.start());
        site.setServers(3, 4);
        // Needs the started site for its port. Both entries lead to the same site and differ only
        // in name.
        sites = {Entry("一", site.port()), Entry("二", site.port())};
        workers.StartWorkers();
    }

    void Settle() {
        host.WaitUntil([&] {
            return !workers.Switcher()->IsBusy() && workers.TradeReconnector()->IsQueueEmpty() &&
                   workers.PushReconnector()->IsQueueEmpty();
        });
        // An empty queue may mean that the last request was only just taken out, so this pause
        // leaves time for it to be counted.
        std::this_thread::sleep_for(20ms);
    }

    // Declared before workers, which is built from it, and therefore destroyed after it.
    FakeReconnectHost host;
    TRCThreadManager workers{nullptr, {}, {}, ReconnectRoles::Of(host)};
    LoginSite site;
    std::vector<LoginSiteEntry> sites;
};

TEST_F(ReconnectTimerWorkTest, BothLinksUpAskForNothingAndStopTheTimer) {
    // A nonzero start value would reveal a reset as well as an extra attempt.
    workers.TradeReconnector()->attempts = 5;
    EXPECT_FALSE(ReconnectTimerWork::Tick(workers, host, sites, 1));
    Settle();
    EXPECT_EQ(workers.TradeReconnector()->Attempts(), 5);
    EXPECT_EQ(workers.PushReconnector()->Attempts(), 0);
    EXPECT_TRUE(site.requests().empty());
}

TEST_F(ReconnectTimerWorkTest, EachDownLinkIsAskedToReconnect) {
    host.SetLinkMark(kPush, false);
    EXPECT_TRUE(ReconnectTimerWork::Tick(workers, host, sites, 1));
    Settle();
    EXPECT_EQ(workers.TradeReconnector()->Attempts(), 0);
    EXPECT_EQ(workers.PushReconnector()->Attempts(), 1);
    host.SetLinkMark(kTrade, false);
    EXPECT_TRUE(ReconnectTimerWork::Tick(workers, host, sites, 1));
    Settle();
    EXPECT_EQ(workers.TradeReconnector()->Attempts(), 1);
    // The push link is still down, so the second tick counts for it again.
    EXPECT_EQ(workers.PushReconnector()->Attempts(), 2);
}

TEST_F(ReconnectTimerWorkTest, SwitchStartsOnceAfterTwoFailedAttempts) {
    host.SetLinkMark(kTrade, false);
    workers.TradeReconnector()->attempts = 1;
    EXPECT_FALSE(ReconnectTimerWork::RequestServerChange(workers, host, sites, 2));
    // Indexes start at 1 and there are two sites, so 0 and 3 lie just outside the range.
    for (int index : {0, 3})
        EXPECT_FALSE(ReconnectTimerWork::RequestServerChange(workers, host, sites, index)) << index;

    workers.TradeReconnector()->attempts = 2;
    for (int index : {0, 3}) {
        EXPECT_FALSE(ReconnectTimerWork::RequestServerChange(workers, host, sites, index)) << index;
    }
    EXPECT_TRUE(ReconnectTimerWork::RequestServerChange(workers, host, sites, 2));
    // Refused because the first switch is still waiting for the site's delayed answer.
    EXPECT_FALSE(ReconnectTimerWork::RequestServerChange(workers, host, sites, 2));
    Settle();
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_TRUE(host.Called("WriteLoginServerIndex 2"));
    EXPECT_TRUE(host.Called("SetSiteCaption 二"));

    // The trade link now waits for its new server: the tick asks for "NewTrade", which
    // counts, where a plain "Trade" would be skipped.
    ASSERT_TRUE(workers.Switcher()->TradeSwitched());
    // Read after Settle, so no earlier attempt can still raise it.
    const int before = workers.TradeReconnector()->Attempts();
    EXPECT_TRUE(ReconnectTimerWork::Tick(workers, host, sites, 0));
    Settle();
    EXPECT_EQ(workers.TradeReconnector()->Attempts(), before + 1);
}

} // namespace
