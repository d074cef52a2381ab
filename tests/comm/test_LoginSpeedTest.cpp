/*
 * Covers timing the login sites and picking one of them. The first tests check the choice, the
 * texts and the parsing of site lines without a network; the later ones run real connection
 * attempts. start returns while the connections are still pending, and they finish as events are
 * pumped, so the final results and chosenIndex are read once running turns false.
 */
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include "ClosedPort.h"
#include "EventPump.h"
#include "SiteConnectTest.h"

namespace {

using Result = SiteConnectTest::Result;
using Status = SiteConnectTest::Status;

Result connected(qint64 ms) {
    return {Status::Connected, ms};
}
const Result kFailed{Status::Failed, SiteConnectTest::kNoResult};

} // namespace

// Ties go to the earlier site, and a time has to be below 99999 to count. For 30, 7, 7 the choice
// is index 1; a connected 99999 does not beat the limit, so index 0 stays. An empty list gives 0
// as well, so the index does not prove that a site exists.
TEST(SiteConnectTest, ChoiceOfTheFastestSite) {
    struct Case {
        const char* name;
        std::vector<Result> results;
        int chosen;
    } cases[] = {
        {"fastest", {connected(30), connected(5), connected(12)}, 1},
        {"same millisecond: first listed", {connected(30), connected(7), connected(7)}, 1},
        {"none connected: first", {kFailed, kFailed}, 0},
        {"only the last connected", {kFailed, kFailed, connected(99998)}, 2},
        {"99999 ms counts as unconnected", {kFailed, connected(99999)}, 0},
        {"slower than unconnected", {kFailed, connected(120000)}, 0},
        {"below one millisecond", {connected(3), connected(0)}, 1},
        {"no sites", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SiteConnectTest::chooseFastest(c.results), c.chosen);
    }
}

TEST(SiteConnectTest, TimeAndStatusTexts) {
    // Times are whole milliseconds, so 0 means less than one and is shown that way.
    EXPECT_EQ(SiteConnectTest::timeText(connected(0)), "<1(ms)");
    EXPECT_EQ(SiteConnectTest::timeText(connected(15)), "=15(ms)");
    EXPECT_EQ(SiteConnectTest::timeText(kFailed), ">99999(ms)");
    // A Result that nobody has filled in reads like a failure.
    EXPECT_EQ(SiteConnectTest::timeText(Result{}), ">99999(ms)");
    EXPECT_EQ(SiteConnectTest::statusText(Status::Connecting), "正在连接...");
    EXPECT_EQ(SiteConnectTest::statusText(Status::Connected), "连接成功");
    EXPECT_EQ(SiteConnectTest::statusText(Status::Failed), "连接失败");
}

TEST(SiteConnectTest, SitesWithoutANumericPortAreTestedOnTheDefault) {
    SiteConnectTest test;
    // x is no number, C has no port field and 70000 is above 65535, the highest port; these three
    // fall back to 8001.
    test.setSites({"A;10.0.0.1;7001", "B;10.0.0.2;x", "C", "D;10.0.0.4;70000"});
    ASSERT_EQ(test.sites().size(), 4u);
    EXPECT_EQ(test.sites()[0].port, 7001);
    EXPECT_EQ(test.sites()[1].port, 8001);
    EXPECT_EQ(test.sites()[2].port, 8001);
    EXPECT_EQ(test.sites()[2].address, "");
    EXPECT_EQ(test.sites()[3].port, 8001);
}

TEST(SiteConnectTest, ConnectsAllSitesAtOnceAndChoosesAConnectedOne) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closedLocalPort();
    ASSERT_NE(closedPort, 0);

    SiteConnectTest test;
    // The refused site comes first, so the expected index 1 differs from the 0 that is given when
    // nothing connects.
    test.setSites({QString("down;127.0.0.1;%1").arg(closedPort),
                   QString("up;127.0.0.1;%1").arg(listening.serverPort())});
    std::vector<int> changes;
    // Has to be connected before start, or the first changes could be missed.
    QObject::connect(&test, &SiteConnectTest::siteChanged,
                     [&](int index) { changes.push_back(index); });
    test.start();
    EXPECT_TRUE(test.running());
    ASSERT_TRUE(pumpEventsUntil([&] { return !test.running(); }, 10000));

    EXPECT_EQ(test.results()[0].status, Status::Failed);
    EXPECT_EQ(test.results()[0].milliseconds, SiteConnectTest::kNoResult);
    EXPECT_EQ(test.results()[1].status, Status::Connected);
    EXPECT_LT(test.results()[1].milliseconds, SiteConnectTest::kNoResult);
    EXPECT_EQ(test.chosenIndex(), 1);
    EXPECT_EQ(changes.size(), 4u); // each site: started, then finished

    // A new test starts every site afresh.
    test.start();
    // Checked before events are pumped, while the result of the earlier run would still show if
    // start had not cleared it.
    EXPECT_EQ(test.results()[1].status, Status::Connecting);
    ASSERT_TRUE(pumpEventsUntil([&] { return !test.running(); }, 10000));
    EXPECT_EQ(test.chosenIndex(), 1);
}

// A site given by a name is looked up first; a name nobody knows fails the site like a
// refused connection, and a site that connects is still chosen.
TEST(SiteConnectTest, ASiteWhoseNameIsNotFoundFails) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    SiteConnectTest test;
    // The .invalid domain is reserved and does not resolve, so the failure comes from the lookup
    // and port 1 is not tried.
    test.setSites(
        {"nowhere;no-such-host.invalid;1", QString("up;127.0.0.1;%1").arg(listening.serverPort())});
    test.start();
    ASSERT_TRUE(pumpEventsUntil([&] { return !test.running(); }, 10000));
    EXPECT_EQ(test.results()[0].status, Status::Failed);
    EXPECT_EQ(test.results()[0].milliseconds, SiteConnectTest::kNoResult);
    EXPECT_EQ(test.results()[1].status, Status::Connected);
    EXPECT_EQ(test.chosenIndex(), 1);
}
