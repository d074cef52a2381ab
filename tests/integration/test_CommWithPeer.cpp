/*
 * Drives the trade and push links of TFuturesZ4Comm over loopback against a TestPeer and checks
 * both what the peer received and what the client did to its host. Answers take effect in two
 * ways: login, fund password, contract check and bill confirmation are judged before the call
 * returns, while the start-up queries and group changes are queued and reach their handlers only
 * when a test calls DispatchQueued. Both links share one host, which supplies their settings and
 * records their effects. A test adjusts the peer's safe level first if it needs to, then starts
 * the peer, connects, waits for the link to be ready and only then sends requests.
 */
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "TBailInfoFile.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"
#include "TProcessRecvData.h"
#include "TestPeer.h"
#include "TradeLinkSteps.h"
#include "WindowMessageIds.h"

namespace {

using namespace std::chrono_literals;
using Posted = FakeCommHost::Posted;

constexpr auto kPatience = 10s; // an upper bound for a loopback answer, not a measurement

// The main window as far as the start-up needs it: margin pages go out again
// through the trade link, the end marker writes the margin file.
class StartupHost : public FakeCommHost {
public:
    // The base call records the position, which the start-up test reads back as marginQueries. The
    // test itself makes only the first call, with an empty position; the "e" call comes out of
    // handling the answer. That one sends nothing more and writes the lines collected so far.
    void QueryMarginSettings(const std::string& position) override {
        FakeCommHost::QueryMarginSettings(position);
        if (position == "e") {
            marginFileWritten = TBailInfoFile::Write(accountFolder, marginLines);
            return;
        }
        // The braces clear the whole struct, so a field not written below is empty rather than
        // left over from the stack.
        QueryInput input{};
        FixedText::write(input.fundAccount, "80001");
        FixedText::write(input.password, "111111");
        FixedText::write(input.positionStr, position);
        tradeLink->GetMarginSettings(input);
    }

    // A running clock instead of a fixed value: the start-up test compares the exchange clocks
    // with local time to within five seconds.
    int LocalMillisecondsOfDay() const override {
        return QTime::currentTime().msecsSinceStartOfDay();
    }

    // The answer worker's part: dispatch what the kit's thread queued.
    std::set<int> DispatchQueued() {
        // Returns which functions were answered, not how often: two answers to one function in a
        // batch count once. With nothing queued the set is empty, so callers poll.
        std::set<int> functions;
        for (const Queued& answer : TakeAnswers()) {
            const auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
            reader->Open(answer.body.data(), answer.body.size());
            // The handlers run on the calling thread, so a test can read the host fields they fill
            // as soon as DispatchQueued returns.
            TProcessRecvData::DispatchAnswer(AnswerSide::Of(*this), answer.functionNo,
                                             answer.returnCode, "12:00:00 000 ->", *reader);
            functions.insert(answer.functionNo);
        }
        return functions;
    }

    // Must be set before the end marker is handled; StartPeer points it at the test's temporary
    // folder.
    QString accountFolder;
    // Stays false both when the end marker never came and when the write reported failure.
    bool marginFileWritten = false;
};

// Gives each test its own host, peer and temporary folder. The peer is created in SetUp but left
// stopped, so that a test can still choose its safe level; the links do not exist until StartPeer
// has run.
class CommWithPeer : public ::testing::Test {
protected:
    void SetUp() override {
        const auto data = PeerData::Load(PeerData::DefaultFile());
        // A failure here leaves the peer null. The test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
    }

    // The order matters: the ports are read once the peer is started, and the host is filled in
    // before the links are built on it.
    void StartPeer() {
        ASSERT_TRUE(peer->Start());
        host.SetOperatorText(OperatorField::TradeServer, "127.0.0.1");
        host.SetOperatorText(OperatorField::PushServer, "127.0.0.1");
        host.SetOperatorText(OperatorField::FundAccount, "80001");
        host.tradePort = peer->TradePort();
        host.pushPort = peer->PushPort();
        host.accountFolder = folder.path();
        // An arbitrary handle. The login result is posted to it, so the same 4711 stands in the
        // expected messages.
        host.userInfo.windowHandle = 4711;
        FixedText::write(host.userInfo.fundAccount, "80001");
        FixedText::write(host.userInfo.password, "111111");
        FixedText::write(host.userInfo.opStation, "PC-ST;001122AABBCC");
        trade = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        push = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        // The host only borrows the links; the fixture owns them and clears these pointers in
        // TearDown.
        host.tradeLink = trade.get();
        host.pushLink = push.get();
    }

    // Gives 0 on success, otherwise a code that TradeErrorText turns into words. It reads the
    // operator's fields anew on each call, so a test can change them and connect again. A result
    // of 0 is followed by TradeReady before anything is sent.
    int ConnectTrade() { return OpenTradeLink(*trade, host, host); }
    bool TradeReady() { return WaitTradeLinkReady(*trade); }

    // The peer started, the trade link up and the account logged in.
    void LogInToPeer() {
        StartPeer();
        ASSERT_EQ(ConnectTrade(), 0);
        ASSERT_TRUE(TradeReady());
        trade->SendLogin(host.userInfo);
        ASSERT_TRUE(host.loggedIn);
        // Throws away the login's own message, so a later TakePosted shows only what the test
        // caused.
        host.TakePosted();
    }

    // An open of m2501 by the demo account at 3050.
    static OrderInput AnOrder(const char* lots) {
        // Cleared first, so fields not set here stay empty. That includes entrust_no, which a test
        // that withdraws the order must fill in itself.
        OrderInput order{};
        FixedText::write(order.fund_account, "80001");
        FixedText::write(order.password, "111111");
        FixedText::write(order.op_station, "PC-ST;001122AABBCC");
        FixedText::write(order.futures_account, "DL80001");
        FixedText::write(order.contract_code, "m2501");
        FixedText::write(order.entrust_bs, "1");
        FixedText::write(order.futures_direction, "1");
        FixedText::write(order.futu_entrust_price, "3050");
        FixedText::write(order.entrust_amount, lots);
        FixedText::write(order.hedge_type, "0");
        return order;
    }

    void TearDown() override {
        // A link's events read the host until the link is gone, and every event
        // asks for the trade link: it goes last.
        push.reset();
        host.pushLink = nullptr;
        trade.reset();
        host.tradeLink = nullptr;
        // The peer is null if its data did not load. It is stopped after the links are gone, so
        // its shutdown cannot reach the host as a dropped link.
        if (peer) {
            peer->Stop();
        }
    }

    // Members are destroyed in reverse order, so the links go before the peer and the host they
    // use, and the folder goes last. Keep the links declared after the host.
    QTemporaryDir folder;
    StartupHost host;
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TFuturesZ4Comm> trade;
    std::unique_ptr<TFuturesZ4Comm> push;
};

TEST_F(CommWithPeer, LoginThenStartupAnswersReachTheirHandlers) {
    StartPeer();
    ASSERT_EQ(ConnectTrade(), 0);
    ASSERT_TRUE(TradeReady());

    trade->SendLogin(host.userInfo);
    // No DispatchQueued comes before this check: SendLogin has waited for the answer and judged it
    // by the time it returns.
    EXPECT_EQ(host.TakePosted(), (std::vector<Posted>{{4711, MsgLoginResult, 0x5A17, 0}}));
    EXPECT_TRUE(host.loggedIn);
    EXPECT_EQ(host.OperatorText(OperatorField::ClientName), "张三");
    EXPECT_EQ(std::string(host.userInfo.clientId), "CID80001");
    EXPECT_TRUE(host.OperatorFlagSet(OperatorFlag::AgentRight));
    EXPECT_FALSE(host.OperatorFlagSet(OperatorFlag::UnifiedAuthRight));

    push->ConfigurePush(LinkEndpoint::PushOf(host, host), LinkProxy{});
    push->NewPushLink();
    ASSERT_EQ(push->ConnectPush(), 0);
    // A successful connect does not mean that the server check has been answered. Without this
    // wait the loop below could run over an empty list and prove nothing.
    ASSERT_TRUE(peer->WaitForServerCheckAnswers(1, kPatience));
    for (const std::string& name : peer->ServerCheckAnswers()) {
        EXPECT_EQ(name, host.OperatorText(OperatorField::PushLoginName));
    }

    QueryInput query{};
    FixedText::write(query.fundAccount, "80001");
    FixedText::write(query.password, "111111");
    query.checkType = 1;
    query.validDate = 20240105;
    trade->QueryTradeAccountInfo(host.userInfo);
    host.QueryMarginSettings("");
    trade->GetExchangeTime(host.userInfo);
    trade->GetCfmmcKey(host.userInfo);
    trade->QueryReservedIdentity(host.userInfo);
    trade->QuerySystemMessages(query);
    trade->SendClientInfo('S', 'I', "5.0std_login");
    // Seven requests went out above, but six equal step messages are expected. A request added to
    // the list changes this count only if it posts a step too.
    EXPECT_EQ(host.TakePosted(),
              std::vector<Posted>(6, {FakeCommHost::MainWindow, MsgLoginStep, 0x5A17, 0}));

    const std::set<int> expected = {1500, 1510, 1528, 1532, 1535, 1016, 1060};
    std::set<int> handled;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The handled set only grows, so the loop ends early on an exact match alone. An unexpected
    // function keeps the sets unequal until the ten seconds are up, and the assertion then prints
    // both.
    while (handled != expected && std::chrono::steady_clock::now() < deadline) {
        for (const int function : host.DispatchQueued()) {
            handled.insert(function);
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(handled, expected);
    // The text after << is evaluated only when the check fails, that is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(host.returnMessages.empty()) << host.returnMessages.front().second.toStdString();

    // The margin file, in the book's order.
    EXPECT_TRUE(host.marginFileWritten);
    // A single page held all the settings: the first query, then directly the end marker.
    EXPECT_EQ(host.marginQueries, (std::vector<std::string>{"", "e"}));
    QFile file(QDir(folder.path()).filePath("BailInfo.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 8);
    // The literal is split after \xC7 because a hex escape takes every hex digit that follows;
    // joined up, it would swallow the 2501.
    EXPECT_TRUE(bytes.startsWith(QByteArray("F1,SR2501,\xB0\xD7\xCC\xC7"
                                            "2501,10,1,1,1000,7%,1,0\r\n")));
    EXPECT_TRUE(bytes.contains("F4,T2503,"));
    EXPECT_TRUE(bytes.contains(",0.005,1,50,2%,1,3\r\n"));

    // The exchange clocks: the book puts F2 a minute ahead and F3 two behind.
    ASSERT_EQ(host.clockOffsets.size(), 4u);
    // Offsets are in milliseconds, exchange time minus local time: one minute ahead is 60000, two
    // behind is -120000.
    const std::pair<int, std::int64_t> clocks[] = {{1, 0}, {2, 60000}, {3, -120000}, {4, 0}};
    for (const auto& [exchange, offset] : clocks) {
        // The tolerance absorbs the time between the peer's answer and its handling. For F2,
        // values from 55001 to 64999 pass.
        EXPECT_LT(std::llabs(host.clockOffsets[exchange] - offset), 5000) << exchange;
    }

    // Account and client information.
    ASSERT_EQ(host.tradingCodes.size(), 4u);
    EXPECT_STREQ(host.tradingCodes[2].seatNo, "S301");
    EXPECT_STREQ(host.tradingCodes[3].exchange, "F4");
    EXPECT_EQ(host.OperatorText(OperatorField::IdentityText), "我的暗号");
    EXPECT_EQ(host.OperatorText(OperatorField::SystemNotice), "系统将于今晚22:00维护^请提前平仓");
    EXPECT_EQ(host.OperatorText(OperatorField::LastLoginAddress), "127.0.0.1");
    EXPECT_EQ(host.OperatorText(OperatorField::LastLoginTime), "153000123");
    EXPECT_EQ(host.cfmmcBillOpens, std::vector<bool>{true});
    EXPECT_EQ(host.billDate, QDate(2024, 1, 4));
}

// One way to be refused: what the peer is told to answer, the password sent, and the text the host
// must end up with. The name only labels a failure.
struct LoginRefusal {
    const char* name;
    TestPeer::Reaction reaction;
    const char* password;
    QString loginError;
};

TEST_F(CommWithPeer, RefusedLoginsPostRefusedWithTheirText) {
    StartPeer();
    ASSERT_EQ(ConnectTrade(), 0);
    ASSERT_TRUE(TradeReady());
    // The first case leaves the peer to judge a wrong password by itself. The others send the
    // right password and force the answer. Codes -1 and 7 must show the peer's text unchanged,
    // markup included; code 1 brings no text, so the client's own sentence is expected.
    const LoginRefusal cases[] = {
        {"wrong password", {}, "999999", QStringLiteral("交易密码错误")},
        {"return code -1", {-1, "", "服务暂停<br>"}, "111111", QStringLiteral("服务暂停<br>")},
        {"return code 1", {1, "", ""}, "111111", QStringLiteral("请求不能成功转发！")},
        {"business refusal", {7, "-9", "账户冻结"}, "111111", QStringLiteral("账户冻结")},
    };
    for (const LoginRefusal& c : cases) {
        peer->ClearReactions();
        peer->SetReaction(200, c.reaction);
        // A copy, so the wrong password of one case does not stay in the host for the next.
        PluginUserInfo info = host.userInfo;
        FixedText::write(info.password, c.password);
        // Cleared so that a text left by the previous case cannot satisfy this one.
        host.loginError.clear();
        trade->SendLogin(info);
        EXPECT_EQ(host.TakePosted(), (std::vector<Posted>{{4711, MsgLoginResult, 0x5A17, -1}}))
            << c.name;
        EXPECT_EQ(host.loginError, c.loginError) << c.name;
        EXPECT_FALSE(host.loggedIn) << c.name;
    }
}

TEST_F(CommWithPeer, ALateLoginAnswerIsNeverTakenAsAccepted) {
    StartPeer();
    ASSERT_EQ(ConnectTrade(), 0);
    ASSERT_TRUE(TradeReady());
    TestPeer::Reaction late;
    // One second longer than the client waits, so SendLogin gives up first and the answer arrives
    // when nobody is waiting for it.
    late.delay = std::chrono::milliseconds(TFuturesZ4Comm::SyncWaitMs + 1000);
    peer->SetReaction(200, late);
    trade->SendLogin(host.userInfo);
    EXPECT_TRUE(host.TakePosted().empty());
    // Let the late answer arrive, then make sure it went nowhere.
    peer->ClearReactions();
    // SendLogin returned after about SyncWaitMs, so the answer is still about 1000 ms away; 1500
    // ms leaves half a second to spare.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Had the late answer been put in the queue instead of dropped, dispatching it here would make
    // the checks below fail.
    host.DispatchQueued();
    EXPECT_FALSE(host.loggedIn);
    EXPECT_TRUE(host.TakePosted().empty());
    // The link still serves the next login.
    trade->SendLogin(host.userInfo);
    EXPECT_EQ(host.TakePosted(), (std::vector<Posted>{{4711, MsgLoginResult, 0x5A17, 0}}));
}

TEST_F(CommWithPeer, SynchronousJudgementOfTheReturnCodes) {
    // An ASSERT that fails inside the helper leaves only the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(LogInToPeer());

    FundPasswordInput fund{};
    FixedText::write(fund.fundAccount, "80001");
    FixedText::write(fund.fundPassword, "222222");
    trade->CheckFundPassword(fund);
    // One entry means that the handler ran once. The list must not grow in the two failing calls
    // that follow.
    EXPECT_EQ(host.fundPassShown, std::vector<bool>{false});

    FixedText::write(fund.fundPassword, "000000");
    trade->CheckFundPassword(fund);
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0],
              std::make_pair(0, QStringLiteral("『资金密码校验』失败：资金密码错误")));

    // Return code 1 is shown and never reaches the handler.
    peer->SetReaction(1056, {1, "", ""});
    FixedText::write(fund.fundPassword, "222222");
    trade->CheckFundPassword(fund);
    EXPECT_EQ(host.returnMessages.back(), std::make_pair(0, QStringLiteral("请求不能成功转发！")));
    // Still the single entry of the first, accepted check: neither the wrong password nor return
    // code 1 got as far as the handler.
    EXPECT_EQ(host.fundPassShown.size(), 1u);
    EXPECT_EQ(host.refreshClicks, 1);

    // With reply: the caller's reader holds the answer.
    peer->ClearReactions();
    // The reader belongs to the caller and is used for both calls below. Only the first, which
    // returns 0, has its fields read.
    const auto reader = CreateBizUnpacker(TBizFormat::Format1);
    EXPECT_EQ(trade->CheckFundPasswordReply(fund, *reader), 0);
    EXPECT_EQ(reader->GetField(std::string_view("error_no"))->AsString(), "0");
    peer->SetReaction(1056, {-1, "", "忙"});
    EXPECT_EQ(trade->CheckFundPasswordReply(fund, *reader), -1);

    // The synchronous contract check judges -1 and 1 the same way, before any handler.
    OrderInput check{};
    FixedText::write(check.fund_account, "80001");
    FixedText::write(check.contract_code, "m2501");
    peer->SetReaction(1002, {-1, "", "合约代码不存在"});
    EXPECT_FALSE(trade->CheckContractSync(check));
    EXPECT_EQ(host.returnMessages.back(), std::make_pair(0, QStringLiteral("合约代码不存在")));
    peer->SetReaction(1002, {1, "", ""});
    EXPECT_FALSE(trade->CheckContractSync(check));
    EXPECT_EQ(host.returnMessages.back(), std::make_pair(0, QStringLiteral("请求不能成功转发！")));

    // No answer within the wait: nothing shown.
    peer->SetReaction(1008, TestPeer::Reaction{0, "", "", {}, false, true});
    // Messages of the steps above are still in the list, so silence is shown by an unchanged
    // count, not by an empty list.
    const std::size_t shown = host.returnMessages.size();
    trade->ConfirmBill(BillConfirmInput{});
    EXPECT_EQ(host.returnMessages.size(), shown);
}

// Requests sent one after another on one thread leave each with the bytes a new packer
// gives it: the longer order first, so nothing of it may remain in the shorter ones.
TEST_F(CommWithPeer, RequestsInARowCarryExactlyTheirOwnBodies) {
    // Connects without logging in, because a login request would stand in front of the three that
    // are compared with everything the peer received.
    StartPeer();
    ASSERT_EQ(ConnectTrade(), 0);
    ASSERT_TRUE(TradeReady());
    OrderInput order = AnOrder("2");
    order.entrust_no = 1001;
    ASSERT_TRUE(trade->PlaceEntrust(order));
    trade->GetExchangeTime(host.userInfo);
    ASSERT_TRUE(trade->WithdrawEntrust(order));
    // The withdrawal is sent last on the same link, so once it has arrived the two requests before
    // it have arrived too.
    ASSERT_TRUE(peer->WaitForRequests(1005, 1, kPatience));

    // Packs a body with a packer that has never been used. The string is built with an explicit
    // length, so zero bytes inside the body are compared as well.
    const auto fresh = [&](const std::function<void(TBizPacker&)>& pack) {
        const auto packer = CreateBizPacker(TBizFormat::Format1);
        pack(*packer);
        return std::string(packer->GetBuffer(), packer->GetLength());
    };
    const std::vector<std::pair<int, std::string>> expected = {
        {1004, fresh([&](TBizPacker& p) {
             TPreParePack::PackPlaceEntrust(p, TFuturesZ4Comm::HeadOf(host, host), order);
         })},
        {1528, fresh([&](TBizPacker& p) {
             TPreParePack::PackGetExchangeTime(p, TFuturesZ4Comm::HeadOf(host, host),
                                               host.userInfo);
         })},
        {1005, fresh([&](TBizPacker& p) {
             TPreParePack::PackWithdrawEntrust(p, TFuturesZ4Comm::HeadOf(host, host), order);
         })},
    };
    std::vector<std::pair<int, std::string>> sent;
    for (const TestPeer::Request& request : peer->Received())
        sent.emplace_back(request.functionNo, request.body);
    // Compares number, body and order of sending at once; an extra or missing request fails it
    // too.
    EXPECT_EQ(sent, expected);
}

// A test that has seen an order arrive reads the peer's book, or moves its market, at
// once: the order it saw is booked by then, however soon it looks.
TEST_F(CommWithPeer, AnOrderThePeerShowsAsReceivedIsAlreadyBooked) {
    LogInToPeer();
    // The account may already have orders in the peer's book, so the growth is checked, not the
    // total.
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    OrderInput order = AnOrder("1");
    // Fewer than the account's money opens.
    for (std::size_t sent = 1; sent <= 20; ++sent) {
        SCOPED_TRACE(sent);
        ASSERT_TRUE(trade->PlaceEntrust(order));
        ASSERT_TRUE(peer->WaitForRequests(1004, sent, kPatience));
        // Read once, without polling, on purpose. If the peer reported a request before booking
        // it, one of the twenty passes could find before + sent - 1 orders here.
        ASSERT_EQ(peer->Orders().Entrusts("80001").size(), before + sent);
    }
}

// The answer of an order tells its number to whoever follows orders up; a refused order
// has none to tell.
TEST_F(CommWithPeer, AnOrdersAnswerNumbersItsRequest) {
    LogInToPeer();
    int refused = 0;
    // True says only that the request went out; the peer refuses the zero lots later, in its
    // answer.
    ASSERT_TRUE(trade->PlaceEntrust(AnOrder("0"), &refused));
    int placed = 0;
    ASSERT_TRUE(trade->PlaceEntrust(AnOrder("1"), &placed));
    ASSERT_GT(placed, 0);
    ASSERT_NE(placed, refused);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Nothing is dispatched in this loop: the order's number must reach the host without waiting
    // for the queued answer to be handled.
    while (host.NumberedOrders().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const int entrustNo = peer->Orders().Entrusts("80001").back().entrustNo;
    // Exactly one pair, from the request number PlaceEntrust gave to the order number in the
    // peer's book. The refused order adds none.
    EXPECT_EQ(host.NumberedOrders(), (std::vector<std::pair<int, int>>{{placed, entrustNo}}));
}

TEST_F(CommWithPeer, CommunicationPasswordIsCheckedAndNeverInTheErrorText) {
    // Set before the peer starts. The password here is the one the peer demands; the client first
    // tries another.
    peer->SetSafeLevel(false, {"pwd", "s3cret!"});
    StartPeer();
    host.SetOperatorText(OperatorField::TradeSafeLevel, "pwd");
    host.SetOperatorText(OperatorField::TradeCommPwd, "wrong-pass");
    const int refused = ConnectTrade();
    EXPECT_NE(refused, 0);
    EXPECT_FALSE(trade->TradeLinkReady());
    const std::string text = trade->TradeErrorText(refused);
    EXPECT_FALSE(text.empty());
    // Neither the password the user typed nor the one the peer expects may appear in a text that
    // is shown.
    EXPECT_EQ(text.find("wrong-pass"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_GE(peer->RefusedHandshakes(), 1);

    // The same link object is used again: a refused handshake must not keep it from connecting
    // once the password is right.
    host.SetOperatorText(OperatorField::TradeCommPwd, "s3cret!");
    EXPECT_EQ(ConnectTrade(), 0);
    EXPECT_TRUE(TradeReady());
}

// Each refusal of the peer reaches the client with its own reason, never as a
// wrong password it was not.
TEST_F(CommWithPeer, HandshakeRefusalsCarryTheirOwnReason) {
    peer->SetSafeLevel(false, {"none", ""});
    StartPeer();
    struct Case {
        const char* account;
        const char* safeLevel;
        const char* reason;
    };
    const Case cases[] = {
        {"99999", "none", "login name"},
        {"80001", "", "safe level"}, // a login site that names no safe level
    };
    for (const Case& c : cases) {
        // Both fields are set in each pass, so the second case gets a valid account back and fails
        // for its safe level alone.
        host.SetOperatorText(OperatorField::FundAccount, c.account);
        host.SetOperatorText(OperatorField::TradeSafeLevel, c.safeLevel);
        const int refused = ConnectTrade();
        EXPECT_NE(refused, 0) << c.reason;
        EXPECT_FALSE(trade->TradeLinkReady());
        const std::string text = trade->TradeErrorText(refused);
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("password"), std::string::npos) << text;
    }
}

TEST_F(CommWithPeer, DroppedLinkIsReportedAndNoLongerReady) {
    StartPeer();
    ASSERT_EQ(ConnectTrade(), 0);
    ASSERT_TRUE(TradeReady());
    // One deadline covers both waits below, so together they take no more than about ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The client can be ready before the peer has counted the link, and dropping links too early
    // would find none to drop.
    while (peer->LinkCount(false) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    peer->DropLinks(false);
    while (host.LinkEvents(true, false) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(host.LinkEvents(true, false), 1);
    EXPECT_FALSE(trade->TradeLinkReady());
}

// The group's client accounts as a group query lists them (member rows).
std::vector<std::string> ProxyClients(TFuturesZ4Comm& trade) {
    // Filled by the query and read only when that returns 0. A failed query gives the single entry
    // "refused", which keeps it apart from an empty list, meaning no clients yet.
    std::unique_ptr<TBizUnpacker> reader;
    std::vector<std::string> clients;
    if (trade.QueryProxyGroup(reader) != 0) {
        clients.push_back("refused");
        return clients;
    }
    for (reader->First(); !reader->Eof(); reader->Next()) {
        // The answer also holds rows that are not members; only those of type 2 name a client
        // account.
        if (reader->GetField(std::string_view("credited_type"))->AsString() == "2")
            clients.push_back(reader->GetField(std::string_view("fund_account"))->AsString());
    }
    return clients;
}

TEST_F(CommWithPeer, AnInvestorSetsUpItsAgentGroupAndManagesItsClients) {
    ASSERT_NO_FATAL_FAILURE(LogInToPeer());

    // The link itself stays connected; only the host says it is down, and that must be enough for
    // the query to fail with a message.
    host.tradeUp = false;
    EXPECT_EQ(ProxyClients(*trade), std::vector<std::string>{"refused"});
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0].second, QStringLiteral("获取代理小组信息失败:"));
    host.returnMessages.clear();
    host.tradeUp = true;
    EXPECT_TRUE(ProxyClients(*trade).empty()); // no group yet

    // Waits until the given function has been handled. Other answers taken in the same batch are
    // dispatched but not remembered, so each request is awaited before the next one is sent.
    const auto answered = [&](int function) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (host.DispatchQueued().count(function))
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    };
    trade->SetProxyGroup("0", "80001", 1);
    ASSERT_TRUE(answered(1063));
    EXPECT_EQ(host.proxyGroupReloads, 1);

    // The password goes in both plain and encrypted, and the two must match each other in a call.
    EXPECT_TRUE(trade->CheckProxyClient("80002", "333333", EncryptText("333333"), "0"));
    EXPECT_FALSE(trade->CheckProxyClient("80002", "000000", EncryptText("000000"), "0"));

    trade->AddProxyGroupAccount("0", "80001", "客户增加");
    ASSERT_TRUE(answered(1064));
    // The blanks around the account are deliberate: the list below must show it as "80002" without
    // them.
    trade->AddProxyGroupAccount("0", " 80002 ", "客户增加");
    ASSERT_TRUE(answered(1064));
    EXPECT_EQ(ProxyClients(*trade), (std::vector<std::string>{"80001", "80002"}));
    trade->DeleteProxyGroupAccount("0", "80002");
    ASSERT_TRUE(answered(1065));
    EXPECT_EQ(ProxyClients(*trade), std::vector<std::string>{"80001"});
    // One reload for each answered change: the group set once, two accounts added, one deleted.
    EXPECT_EQ(host.proxyGroupReloads, 4);
    EXPECT_EQ(host.returnMessages.back().second, QStringLiteral("删除关联小组账号成功！"));
}

} // namespace
