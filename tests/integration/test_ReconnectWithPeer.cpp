/*
 * Integration tests that run the trade and push reconnectors and the login-server switcher over
 * real loopback links to a test broker peer. One host object plays the main window: it keeps the
 * servers and link marks the workers read and records each window call as text, so tests compare
 * call sequences. A link's drop event clears its mark, a request queued on a reconnector brings
 * the link back, and the report of that then runs on the test's own thread. That thread must
 * therefore pump events through the host's WaitUntil for a reconnect or switch to finish. The
 * later fixtures add a login site whose answer names the servers to move to.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeCommHost.h"
#include "FakeReconnectHost.h"
#include "LoginSite.h"
#include "TFuturesZ4Comm.h"
#include "TRCThreadManager.h"
#include "TestPeer.h"

namespace {

using namespace std::chrono_literals;
using SwitchSite = TChangeLoginServerProessThread::SwitchSite;

constexpr int kTrade = IReconnectLinks::TradeLink;
constexpr int kPush = IReconnectLinks::PushLink;
constexpr std::uint16_t kDeadPort = 1; // nobody listens there on loopback

// The main window as both the links and the reconnect workers see it: one set of
// link marks, and a link drop marks its link down as the main window's event does.
class LinkHost : public FakeCommHost, public FakeReconnectHost {
public:
    // The marks live in FakeReconnectHost, which SetLinkMark also writes, so links and workers get
    // the same answer here.
    bool IsLinkUp(int link) const override { return FakeReconnectHost::IsLinkUp(link); }
    void ShowReturnMessage(int kind, const QString& text) override {
        FakeReconnectHost::ShowReturnMessage(kind, text);
    }
    void btnRefreshClick() override { FakeReconnectHost::btnRefreshClick(); }
    // Borrowed pointers: the fixture owns the link objects and sets these to null once it has
    // destroyed them.
    TFuturesZ4Comm* TradeLinkObject() override { return FakeCommHost::tradeLink; }
    TFuturesZ4Comm* PushLinkObject() override { return FakeCommHost::pushLink; }
    // Only a drop touches the mark. An up event leaves it down, so the mark rises only through
    // ConnectBoth or a reconnector's report; the test of a link dropped again before its report
    // depends on that gap. The base handles the event first, so whoever sees the mark fall can
    // rely on that being done.
    void LinkStateChanged(bool tradeLink, bool up) override {
        FakeCommHost::LinkStateChanged(tradeLink, up);
        if (!up)
            SetLinkMark(tradeLink ? kTrade : kPush, false);
    }
    // As the main window subscribes the account's pushes.
    void SubscribeAccountPushes() override {
        // The call is recorded before the requests go out. The five subscriptions below reach the
        // peer as five 620001 requests in this order, which the push test compares one by one.
        FakeReconnectHost::SubscribeAccountPushes();
        TFuturesZ4Comm& push = *FakeCommHost::pushLink;
        push.SubscribeTradeReturns(fundAccount, "1");
        push.SubscribeSystemMessages(fundAccount, "1");
        push.SubscribeSystemMessages("0", "1");
        push.SubscribeSystemMessages("0", "0");
        push.SubscribeConditionPushes(fundAccount, "1");
    }
};

// Gives null both when the data file does not load and when the peer cannot start, so callers
// assert on the result before using it.
std::unique_ptr<TestPeer> StartedPeer() {
    const auto data = PeerData::Load(PeerData::DefaultFile());
    if (!data)
        return nullptr;
    auto peer = std::make_unique<TestPeer>(*data);
    // The move has to be spelled out: a conditional expression gets no implicit move on return,
    // and a unique_ptr cannot be copied.
    return peer->Start() ? std::move(peer) : nullptr;
}

class ReconnectWithPeer : public ::testing::Test {
protected:
    // Servers, link objects and marks are all in place before the workers start, because their
    // threads reach the links through the host.
    void SetUp() override {
        peer = StartedPeer();
        ASSERT_TRUE(peer);
        host.SetOperatorText(OperatorField::FundAccount, "80001");
        PointAt(*peer);
        trade = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        push = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        host.FakeCommHost::tradeLink = trade.get();
        host.FakeCommHost::pushLink = push.get();
        // Both links begin marked down. Tests that skip ConnectBoth rely on this, since the
        // switcher moves a link only while it is down.
        host.SetLinkMark(kTrade, false);
        host.SetLinkMark(kPush, false);
        workers = std::make_unique<TRCThreadManager>(nullptr, TServerLogThreadProc::SiteSource{},
                                                     TServerLogThreadProc::IdentitySource{},
                                                     ReconnectRoles::Of(host));
        workers->StartWorkers();
    }

    void TearDown() override {
        // The workers stop first: they use the link objects that are destroyed next.
        workers->StopWorkers();
        // A link's events read the host until the link is gone, and every event
        // asks for the trade link: it goes last.
        push.reset();
        host.FakeCommHost::pushLink = nullptr;
        trade.reset();
        host.FakeCommHost::tradeLink = nullptr;
    }

    void PointAt(const TestPeer& target) {
        // The host gets names that differ from those in the site's answer, so a moved server shows
        // in the recorded calls by name as well as by port.
        host.SetServer(
            kTrade, {QStringLiteral("old trade"), QStringLiteral("127.0.0.1"), target.TradePort()});
        host.SetServer(
            kPush, {QStringLiteral("old push"), QStringLiteral("127.0.0.1"), target.PushPort()});
    }

    // Both links up on the current servers, as after the login and the start-up.
    void ConnectBoth() {
        // Connects without the reconnectors, so no reconnect report is recorded and no attempt is
        // counted. The marks are set by hand at the end because the links' up events do not set
        // them.
        trade->ConfigureTrade(host.Endpoint(kTrade), LinkProxy{});
        trade->NewTradeLink();
        ASSERT_EQ(trade->ConnectTrade(), 0);
        push->ConfigurePush(host.Endpoint(kPush), LinkProxy{});
        push->NewPushLink();
        ASSERT_EQ(push->ConnectPush(), 0);
        host.SetLinkMark(kTrade, true);
        host.SetLinkMark(kPush, true);
    }

    // Returns once the host has seen the drop, not merely once the peer has closed the link. A
    // reconnect asked for earlier could find the link still marked up and do nothing.
    void Drop(TestPeer& target, int link) {
        target.DropLinks(link == kPush);
        ASSERT_TRUE(host.WaitUntil([&] { return !host.IsLinkUp(link); }));
    }

    // Keeps the subscriptions (620001) and cancellations (620002) in the order the peer received
    // them, so tests can check their sequence.
    std::vector<TestPeer::Request> PushRequests(const TestPeer& target) const {
        std::vector<TestPeer::Request> found;
        for (const TestPeer::Request& request : target.Received())
            if (request.functionNo == 620001 || request.functionNo == 620002)
                found.push_back(request);
        return found;
    }

    // Members are destroyed in reverse order, so the host, which the links and workers refer to,
    // outlives them all.
    LinkHost host;
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TFuturesZ4Comm> trade;
    std::unique_ptr<TFuturesZ4Comm> push;
    std::unique_ptr<TRCThreadManager> workers;
};

// Follows the attempt counter through a success, an ignored request, two failures and a second
// success: 0, 0, 2, 0.
TEST_F(ReconnectWithPeer, DroppedTradeLinkReconnectsAndItsAttemptsReset) {
    ConnectBoth();
    Drop(*peer, kTrade);
    auto* reconnector = workers->TradeReconnector();

    reconnector->RequestReconnect("Trade");
    // The refresh click is the last call of a successful trade report, so once it is seen the
    // other five calls are recorded too.
    ASSERT_TRUE(host.WaitUntil([&] { return host.Called("btnRefreshClick"); }));
    EXPECT_EQ(reconnector->Attempts(), 0);
    EXPECT_TRUE(host.IsLinkUp(kTrade));
    EXPECT_TRUE(trade->TradeLinkReady());
    const std::vector<std::string> expected{
        "SetTradeLinkState 1",
        "SetLinkIcon trade up",
        "ShowReturnMessage 1 与交易服务器重新建立连接成功！",
        "WriteLog 0 与交易服务器重新建立连接成功！",
        "RefreshConnectPopup",
        "btnRefreshClick",
    };
    std::vector<std::string> calls = host.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 6, calls.end()), expected);

    // Up again: a late request does nothing.
    reconnector->RequestReconnect("Trade");
    // An empty queue means the request was taken, not that it was dealt with; the sleep after it
    // leaves time for a wrong attempt to show.
    host.WaitUntil([&] { return reconnector->IsQueueEmpty(); });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(reconnector->Attempts(), 0);
    EXPECT_EQ(host.Calls().size(), calls.size());

    // Down on a server that does not answer: each attempt counts, nothing else changes.
    Drop(*peer, kTrade);
    // Only the link object gets the dead port; the host's server entry stays good. The attempts
    // below fail all the same, so the reconnector connects with what the link was configured with,
    // and the host's entry can restore it later.
    LinkEndpoint dead = host.Endpoint(kTrade);
    dead.port = kDeadPort;
    trade->ConfigureTrade(dead, LinkProxy{});
    trade->NewTradeLink();
    reconnector->RequestReconnect("Trade");
    reconnector->RequestReconnect("Trade");
    ASSERT_TRUE(host.WaitUntil([&] { return reconnector->Attempts() == 2; }));
    calls = host.Calls();
    // The one match comes from the first reconnect: the two failed attempts added no icon change.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetLinkIcon trade up"), 1);

    trade->ConfigureTrade(host.Endpoint(kTrade), LinkProxy{});
    trade->NewTradeLink();
    reconnector->RequestReconnect("Trade");
    ASSERT_TRUE(host.WaitUntil([&] { return reconnector->Attempts() == 0; }));
    EXPECT_TRUE(host.WaitUntil([&] { return host.IsLinkUp(kTrade); }));
    EXPECT_FALSE(host.WindowWorkOffUiThread());
}

TEST_F(ReconnectWithPeer, DroppedPushLinkReconnectsAndSubscribesEverythingAgain) {
    host.pushAccounts = {"80001;1", "80002;7"};
    ConnectBoth();
    Drop(*peer, kPush);
    // Marks where the requests of the reconnect begin, so earlier ones stay out of the comparison.
    const std::size_t before = PushRequests(*peer).size();

    workers->PushReconnector()->RequestReconnect("HQ");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Called("RefreshConnectPopup"); }));
    EXPECT_EQ(workers->PushReconnector()->Attempts(), 0);
    EXPECT_TRUE(host.IsLinkUp(kPush));
    // Six subscriptions are due: five from SubscribeAccountPushes and one more of type 17 for
    // 80001 after them. The two cancellations carry another function number and are not counted
    // here.
    ASSERT_TRUE(peer->WaitForRequests(620001, 6, 10s));

    struct Sent {
        int functionNo;
        int pushType;
        std::string code;
        std::string account;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    const std::string loginName = host.OperatorText(OperatorField::PushLoginName);
    for (const TestPeer::Request& r : PushRequests(*peer)) {
        EXPECT_TRUE(r.pushLink);
        EXPECT_EQ(r.loginName, loginName);
        // A field missing from the request reads as an empty string, so the expected rows need no
        // separate case for it.
        const auto field = [&](const char* name) {
            const auto it = r.fields.find(name);
            return it == r.fields.end() ? std::string() : it->second;
        };
        sent.push_back({r.functionNo, r.pushType, field("contract_code"), field("fund_account")});
    }
    // The quote pushes are cancelled before anything is subscribed again.
    const std::vector<Sent> expected{
        {620002, 16, "*", ""},     {620002, 18, "*", ""},     {620001, 17, "", "80001"},
        {620001, 19, "", "80001"}, {620001, 19, "", "0"},     {620001, 19, "", "0"},
        {620001, 21, "", "80001"}, {620001, 17, "", "80001"},
    };
    EXPECT_EQ(std::vector<Sent>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
              expected);

    const std::vector<std::string> calls = host.Calls();
    const std::vector<std::string> tail{
        "SetLinkIcon push up",
        "ShowReturnMessage 1 与主推服务器重新建立连接成功！",
        "WriteLog 0 与主推服务器重新建立连接成功！",
        "ResubscribeQuotes",
        "SubscribeAccountPushes",
        "RefreshConnectPopup",
    };
    EXPECT_EQ(std::vector<std::string>(calls.end() - 6, calls.end()), tail);
    EXPECT_FALSE(host.WindowWorkOffUiThread());
}

// The server drops the link again between the reconnect and its report on the window's
// thread (an order sent on the fresh link met a broker that drops on orders): the link
// stays marked down and nothing says it is back, so the drop's next tick reconnects it.
// Marked up, no tick would ask again and every request would go nowhere.
TEST_F(ReconnectWithPeer, ALinkDroppedAgainBeforeItsReportStaysDownUntilTheNextAttempt) {
    for (const int link : {kTrade, kPush}) {
        SCOPED_TRACE(link == kTrade ? "trade link" : "push link");
        ConnectBoth();
        Drop(*peer, link);
        // The cast gives both branches a common type; the two reconnectors are of different
        // classes.
        LinkReconnector* reconnector =
            link == kTrade ? static_cast<LinkReconnector*>(workers->TradeReconnector())
                           : workers->PushReconnector();
        TFuturesZ4Comm& object = link == kTrade ? *trade : *push;
        const auto ready = [&] {
            return link == kTrade ? object.TradeLinkReady() : object.PushLinkReady();
        };
        // Waits up to 1000 × 10 ms, about ten seconds, without running events. The host's
        // WaitUntil would let the waiting report through and close the gap this test needs.
        const auto waitUnpumped = [](const std::function<bool()>& condition) {
            for (int i = 0; i < 1000 && !condition(); ++i)
                std::this_thread::sleep_for(10ms);
            return condition();
        };
        const std::size_t callsBefore = host.Calls().size();

        // No events run on this thread: the reconnector waits for it with its report.
        reconnector->RequestReconnect(link == kTrade ? "Trade" : "HQ");
        ASSERT_TRUE(waitUnpumped(ready));
        // Counted before the second drop, because the first one has already raised the number;
        // only a higher count proves that the new drop reached the host.
        const int drops = host.LinkEvents(link == kTrade, false);
        peer->DropLinks(link == kPush);
        ASSERT_TRUE(waitUnpumped([&] { return host.LinkEvents(link == kTrade, false) > drops; }));
        // The condition cannot come true, so this just runs events until the timeout, which lets
        // the held report execute.
        host.WaitUntil([] { return false; }, 300);

        EXPECT_FALSE(host.IsLinkUp(link));
        const std::vector<std::string> calls = host.Calls();
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].find("ShowReturnMessage"), std::string::npos) << calls[i];
        // The link did connect, yet the count stays at 1: it goes back to 0 only with a report
        // that finds the link still up.
        EXPECT_EQ(reconnector->Attempts(), 1);

        // The drop's tick.
        reconnector->RequestReconnect(link == kTrade ? "Trade" : "HQ");
        EXPECT_TRUE(host.WaitUntil([&] { return host.IsLinkUp(link) && ready(); }));
        EXPECT_TRUE(host.WaitUntil([&] { return reconnector->Attempts() == 0; }));
    }
}

// Adds the login site that the switcher asks. The second peer stays null until StartNextPeer,
// which must run before the switch is requested so that the answer names its ports.
class ServerSwitchWithPeer : public ReconnectWithPeer {
protected:
    void SetUp() override {
        ReconnectWithPeer::SetUp();
        ASSERT_TRUE(site.start());
    }

    // The caption and the index 2 come back in the recorded calls SetSiteCaption and
    // WriteLoginServerIndex.
    SwitchSite Site() const { return {"127.0.0.1", site.port(), QStringLiteral("站点二"), 2}; }

    void WaitSwitchEnd() {
        ASSERT_TRUE(host.WaitUntil([&] { return !workers->Switcher()->IsBusy(); }));
    }

    // The broker the site's answer points at.
    void StartNextPeer() {
        next = StartedPeer();
        ASSERT_TRUE(next);
        site.setServers(next->TradePort(), next->PushPort());
    }

    LoginSite site;
    std::unique_ptr<TestPeer> next;
};

TEST_F(ServerSwitchWithPeer, SwitchMovesBothDroppedLinksToTheSitesServers) {
    ASSERT_NO_FATAL_FAILURE(StartNextPeer());
    ConnectBoth();
    Drop(*peer, kTrade);
    Drop(*peer, kPush);

    ASSERT_TRUE(workers->Switcher()->RequestSwitch(Site()));
    EXPECT_FALSE(workers->Switcher()->RequestSwitch(Site())) << "one switch at a time";
    // The two reconnectors finish independently, and both report RefreshConnectPopup, so that call
    // alone does not show the push link is back. Hence the marks and the push attempt count are
    // checked as well.
    ASSERT_TRUE(host.WaitUntil([&] {
        return host.Called("btnRefreshClick") && host.Called("RefreshConnectPopup") &&
               host.IsLinkUp(kTrade) && host.IsLinkUp(kPush) &&
               workers->PushReconnector()->Attempts() == 0;
    }));
    WaitSwitchEnd();

    EXPECT_EQ(next->LinkCount(false), 1u);
    EXPECT_EQ(next->LinkCount(true), 1u);
    EXPECT_EQ(host.CurrentServer(kTrade).port, next->TradePort());
    EXPECT_EQ(host.CurrentServer(kPush).port, next->PushPort());
    // A switched flag lasts until the link has connected to its new server; here both have.
    EXPECT_FALSE(workers->Switcher()->TradeSwitched());
    EXPECT_FALSE(workers->Switcher()->PushSwitched());
    // Five subscriptions here against six in the push test, which also fills pushAccounts.
    EXPECT_TRUE(next->WaitForRequests(620001, 5, 10s));

    const std::vector<LoginSite::Request> asked = site.requests();
    // One request in all: the refused second switch did not reach the site.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, 1860);
    EXPECT_EQ(asked[0].fields,
              (std::vector<std::string>{"VLT-CLIENT", "80001", "******", "1.0.0.0", "S"}));

    const std::string tradePort = std::to_string(next->TradePort());
    const std::string pushPort = std::to_string(next->PushPort());
    const std::vector<std::string> switchCalls{
        "SetLinkIcon trade down",
        "SetServer trade 交易站点 127.0.0.1:" + tradePort,
        "ShowReturnMessage 0 正在尝试切换交易服务器...",
        "WriteLog 0 正在尝试切换交易服务器...",
        "ClearPushLinkFlag",
        "SetLinkIcon push down",
        "SetServer push 推送站点 127.0.0.1:" + pushPort,
        "ShowReturnMessage 0 正在尝试切换主推服务器...",
        "WriteLog 0 正在尝试切换主推服务器...",
        "StartReconnectTimer",
        "SetSiteCaption 站点二",
        "WriteLoginServerIndex 2",
        "ShowReturnMessage 1 切换服务器完成！",
        "WriteLog 0 切换服务器完成！",
    };
    // The reconnectors' calls interleave; the switcher's own come in this order.
    std::vector<std::string> ofSwitch;
    // Filters by exact text: the reconnectors' calls fall out, while a switcher call made twice
    // appears twice and breaks the comparison.
    for (const std::string& call : host.Calls())
        if (std::find(switchCalls.begin(), switchCalls.end(), call) != switchCalls.end())
            ofSwitch.push_back(call);
    EXPECT_EQ(ofSwitch, switchCalls);
    EXPECT_FALSE(host.Called("ShowReturnMessage 0 切换服务器失败!"));
    EXPECT_FALSE(host.WindowWorkOffUiThread());
}

TEST_F(ServerSwitchWithPeer, LinkThatIsUpStaysOnItsServer) {
    ASSERT_NO_FATAL_FAILURE(StartNextPeer());
    ConnectBoth();
    Drop(*peer, kPush);

    ASSERT_TRUE(workers->Switcher()->RequestSwitch(Site()));
    // The trade link never dropped, so this report can only be the push link's.
    ASSERT_TRUE(host.WaitUntil([&] { return host.Called("RefreshConnectPopup"); }));
    WaitSwitchEnd();
    EXPECT_EQ(host.CurrentServer(kTrade).port, peer->TradePort());
    EXPECT_EQ(host.CurrentServer(kPush).port, next->PushPort());
    EXPECT_EQ(next->LinkCount(false), 0u);
    EXPECT_EQ(next->LinkCount(true), 1u);
    EXPECT_TRUE(host.Called("WriteLoginServerIndex 2"));
}

TEST_F(ServerSwitchWithPeer, StalePlainRequestIsSkippedAfterASwitch) {
    // The new trade server does not answer, so the link stays switched.
    site.setField(0, "交易站点;127.0.0.1;" + std::to_string(kDeadPort) +
                         ";;none;;;;;;推送站点;127.0.0.1;" + std::to_string(peer->PushPort()) +
                         ";;none;;;;");
    auto* reconnector = workers->TradeReconnector();

    ASSERT_TRUE(workers->Switcher()->RequestSwitch(Site()));
    WaitSwitchEnd();
    // The test has asked for no reconnect yet: this first attempt comes from the switch itself,
    // and it fails on the dead port.
    ASSERT_TRUE(host.WaitUntil([&] { return reconnector->Attempts() == 1; }));
    EXPECT_TRUE(workers->Switcher()->TradeSwitched());
    // While the trade link counts as switched, a plain "Trade" request is dropped and "NewTrade"
    // is tried: 1 + 0 + 1 = 2. Were the plain one tried as well, the count would reach 3 during
    // the sleep below.
    reconnector->RequestReconnect("Trade");
    reconnector->RequestReconnect("NewTrade");
    ASSERT_TRUE(host.WaitUntil([&] { return reconnector->Attempts() >= 2; }));
    host.WaitUntil([&] { return reconnector->IsQueueEmpty(); });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(reconnector->Attempts(), 2);
    EXPECT_TRUE(workers->Switcher()->TradeSwitched());
    // The push server was the same: only the trade link moved.
    EXPECT_FALSE(host.Called("ClearPushLinkFlag"));
}

// One way for a switch to fail. A refused version and a stopped site are not faults of the answer,
// so they have their own flags and go with Fault::None.
struct FailedSwitch {
    const char* name;
    LoginSite::Fault fault;
    bool refuseVersion;
    bool siteDown;
};

class ServerSwitchFailure : public ServerSwitchWithPeer,
                            public ::testing::WithParamInterface<FailedSwitch> {};

// Neither link is connected, so both would be free to move; that the servers stay put is due to
// the failure alone.
TEST_P(ServerSwitchFailure, LeavesTheServersAndClearsBusy) {
    const FailedSwitch& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartNextPeer());
    site.setFault(c.fault);
    if (c.refuseVersion)
        site.setMinimumVersion("9.9.9.9", "0");
    // Taken before the site may stop, because it reads the site's port.
    const SwitchSite target = Site();
    if (c.siteDown)
        site.stop();

    ASSERT_TRUE(workers->Switcher()->RequestSwitch(target));
    // The log line ends in a full-width exclamation mark and the message checked below in a plain
    // one; they are two separate texts and must be matched as such.
    ASSERT_TRUE(host.WaitUntil([&] { return host.Called("WriteLog 0 切换服务器失败！"); }));
    WaitSwitchEnd();
    EXPECT_TRUE(host.Called("ShowReturnMessage 0 切换服务器失败!"));
    EXPECT_EQ(host.CurrentServer(kTrade).port, peer->TradePort());
    EXPECT_EQ(host.CurrentServer(kPush).port, peer->PushPort());
    EXPECT_FALSE(workers->Switcher()->TradeSwitched());
    EXPECT_FALSE(workers->Switcher()->PushSwitched());
    EXPECT_FALSE(host.Called("WriteLoginServerIndex 2"));
    EXPECT_FALSE(host.Called("StartReconnectTimer"));
    // Being accepted shows that the busy flag was cleared. The wait after it lets this second
    // switch end before the workers are stopped.
    EXPECT_TRUE(workers->Switcher()->RequestSwitch(target)) << "a new switch may start";
    WaitSwitchEnd();
}

// The first member of each row becomes the test's name suffix, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServerSwitchFailure,
    ::testing::Values(FailedSwitch{"SiteDown", LoginSite::Fault::None, false, true},
                      FailedSwitch{"Closes", LoginSite::Fault::CloseWithoutAnswer, false, false},
                      FailedSwitch{"WrongMagic", LoginSite::Fault::WrongMagic, false, false},
                      FailedSwitch{"HalfAnswer", LoginSite::Fault::AnswerShort, false, false},
                      FailedSwitch{"DamagedBlock", LoginSite::Fault::DamagedBlock, false, false},
                      FailedSwitch{"Refusal", LoginSite::Fault::None, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
