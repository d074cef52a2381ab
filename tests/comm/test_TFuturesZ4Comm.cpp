/*
 * The link class is tested through what it leaves behind: the configuration entries it writes, the
 * window messages it posts and the texts it hands to the host for orders that were not sent. No
 * test here opens a connection, so sending fails throughout, and that is the very case the later
 * tests look at. Each link is built on a FakeCommHost, which stands for the program around it and
 * records the results.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

// Every entry of a configuration as "section/entry=value", in the order written.
std::vector<std::string> Entries(IConfigInterface* config) {
    std::vector<std::string> entries;
    for (int i = 0; i < config->EntryCount(); ++i) {
        const char* section = nullptr;
        const char* entry = nullptr;
        // The names come back through pointers; they are joined into an owned string at once, and
        // the value is then read by the same pair of names.
        config->EntryAt(i, &section, &entry);
        entries.push_back(std::string(section) + "/" + entry + "=" +
                          config->GetTextValue(section, entry, ""));
    }
    return entries;
}

// Every field is filled whatever the level, so a test also shows which ones are left out: "pwd"
// writes only comm_pwd, "ssl" only the two certificate entries, and "none" neither.
LinkEndpoint Endpoint(const std::string& safeLevel) {
    return {"10.1.2.3", 40001, "80001", safeLevel, "commpw", "client.pem", "certpw"};
}

struct ConfigCase {
    const char* name;
    LinkEndpoint endpoint;
    LinkProxy proxy;
    std::vector<std::string> tail; // entries after the five "z4sdk" ones
};

TEST(ConfigureTrade, EntriesInTheirOrder) {
    // The proxy values are, in order, use, type, address, port, authentication, user and password.
    // Type 1 is written as socks5 and 2 as http; an unknown type such as 7 loses only its
    // proxy_type entry, while address and port are still written. With use off nothing is written,
    // even if authentication is on. Port 65535 must not turn negative, as it would in a signed
    // 16-bit number.
    const ConfigCase cases[] = {
        {"plain", Endpoint("none"), {}, {"safe/safe_level=none"}},
        {"pwd", Endpoint("pwd"), {}, {"safe/safe_level=pwd", "safe/comm_pwd=commpw"}},
        {"ssl",
         Endpoint("ssl"),
         {},
         {"safe/safe_level=ssl", "safe/cert_file=client.pem", "safe/cert_pwd=certpw"}},
        {"socks5 with user",
         Endpoint(""),
         {true, 1, "10.9.9.9", 1080, true, "u", "p"},
         {"safe/safe_level=", "proxy/proxy_type=socks5", "proxy/ip=10.9.9.9", "proxy/port=1080",
          "proxy/user_name=u", "proxy/password=p"}},
        {"unknown proxy type",
         Endpoint(""),
         {true, 7, "10.9.9.9", 8080, false, "u", "p"},
         {"safe/safe_level=", "proxy/ip=10.9.9.9", "proxy/port=8080"}},
        {"authentication without use",
         Endpoint(""),
         {false, 2, "10.9.9.9", 8080, true, "u", "p"},
         {"safe/safe_level="}},
        {"high proxy port",
         Endpoint(""),
         {true, 2, "h", 65535, false, "", ""},
         {"safe/safe_level=", "proxy/proxy_type=http", "proxy/ip=h", "proxy/port=65535"}},
    };
    for (const ConfigCase& c : cases) {
        FakeCommHost host;
        TFuturesZ4Comm link(LinkSide::Of(host));
        link.ConfigureTrade(c.endpoint, c.proxy);
        // These five entries are the same for each case and come before the safe and proxy ones.
        // The login name is computed here because it ends in a thread id, which matches as long as
        // both calls run on the same thread.
        std::vector<std::string> expected = {
            "z4sdk/servers=10.1.2.3:40001",
            "z4sdk/login_name=" + TFuturesZ4Comm::TradeLoginName("80001"), "z4sdk/lang=1033",
            "z4sdk/send_queue_size=1000", "z4sdk/heartbeat_time=30"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Entries(link.TradeConfig()), expected) << c.name;
    }
}

TEST(ConfigurePush, OwnSafeLevelAndLoginNameStored) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    // Address, port and safe level are set apart from those of the trade cases, to show that the
    // push side is written from its own endpoint.
    LinkEndpoint push = Endpoint("ssl");
    push.server = "10.7.7.7";
    push.port = 65000;
    link.ConfigurePush(push, {});
    const std::string name = TFuturesZ4Comm::PushLoginName("80001", "001122AABBCC");
    EXPECT_EQ(Entries(link.PushConfig()),
              (std::vector<std::string>{"z4sdk/servers=10.7.7.7:65000", "z4sdk/login_name=" + name,
                                        "z4sdk/lang=1033", "z4sdk/send_queue_size=1000",
                                        "z4sdk/heartbeat_time=30", "safe/safe_level=ssl",
                                        "safe/cert_file=client.pem", "safe/cert_pwd=certpw"}));
    // The name is also left with the host, because later quote subscriptions have to carry the
    // same login name.
    EXPECT_EQ(host.OperatorText(OperatorField::PushLoginName), name);
    // The trade slot stays unwritten.
    EXPECT_EQ(link.TradeConfig()->EntryCount(), 0);
}

TEST(LoginNames, AccountMacAndOneThreadId) {
    const std::string trade = TFuturesZ4Comm::TradeLoginName("80001");
    const std::string push = TFuturesZ4Comm::PushLoginName("80001", "");
    ASSERT_EQ(trade.rfind("80001_H_", 0), 0u);
    // "80001_H_" has 8 characters, so the rest is the id alone.
    const std::string id = trade.substr(8);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    // An empty middle part keeps its separator, which gives two underscores in a row and leaves
    // the id as the last part.
    EXPECT_EQ(push, "80001_H__" + id);
    EXPECT_EQ(TFuturesZ4Comm::PushLoginName("80001", "A1B2C3D4E5F6"), "80001_H_A1B2C3D4E5F6_" + id);
}

TEST(ConfigureTrade, ALaterConfigurationDropsTheProxyEntries) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    link.ConfigureTrade(Endpoint("pwd"), {true, 0, "10.9.9.9", 1080, true, "u", "p"});
    // The first call wrote a password and proxy entries. The second must start from an empty
    // configuration, since merely overwriting would leave comm_pwd and the proxy in force although
    // the new endpoint asks for neither.
    link.ConfigureTrade(Endpoint("none"), {});
    const auto entries = Entries(link.TradeConfig());
    EXPECT_EQ(entries.back(), "safe/safe_level=none");
    for (const std::string& entry : entries) {
        EXPECT_EQ(entry.find("proxy/"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("comm_pwd"), std::string::npos) << entry;
    }
}

// A link on which no connection object was created answers each call with a plain failure or an
// empty result, and closing it does nothing, so callers need not check first.
TEST(LinkWithoutConnection, ConnectFailsQueriesAreEmpty) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    EXPECT_EQ(link.ConnectTrade(), -1);
    EXPECT_EQ(link.ConnectPush(), -1);
    EXPECT_FALSE(link.TradeLinkReady());
    EXPECT_FALSE(link.PushLinkReady());
    EXPECT_EQ(link.TradeErrorText(-103), "");
    link.CloseTrade();
    link.ClosePush();
    EXPECT_FALSE(link.GetTradeLink());
}

// Each of the six senders posts the message that starts the next step, although nothing can be
// sent here. If the post depended on a successful send, one failed request would stop the
// start-up.
TEST(StartupSenders, PostTheNextStepOnceEvenWhenTheSendFails) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    link.QueryTradeAccountInfo(host.userInfo);
    link.GetExchangeTime(host.userInfo);
    link.GetCfmmcKey(host.userInfo);
    link.QueryReservedIdentity(host.userInfo);
    link.QuerySystemMessages(QueryInput{});
    link.SendClientInfo('S', 'I', "5.0std_login");
    // Taking the posts also empties the list, so the check further down sees only what came after
    // this point.
    const auto posted = host.TakePosted();
    EXPECT_EQ(posted,
              std::vector<FakeCommHost::Posted>(6, {FakeCommHost::MainWindow, 0x720, 0x5A17, 0}));
    // Neither the margin request nor the logout record moves the start-up on.
    link.GetMarginSettings(QueryInput{});
    link.SendClientInfo('S', 'O', "5.0Std Logout");
    EXPECT_TRUE(host.TakePosted().empty());
}

// An order the trade link does not take is told, with what it was for, its price as the
// trader writes it; a plug-in's order too, also when the link is down before it is
// handed over; other requests are not.
TEST(OrdersNotTaken, AreToldWithWhatTheyWereFor) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    // Zeroed first, so the fields that are not set below read as empty text. The side "2" and
    // direction "1" are what the expected texts spell out as 卖出开仓.
    OrderInput order{};
    FixedText::write(order.contract_code, "cu2501");
    FixedText::write(order.entrust_bs, "2");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, "76990");
    FixedText::write(order.entrust_amount, "1");
    EXPECT_FALSE(link.PlaceEntrust(order, nullptr, "撤单改价的新委托"));
    // Without a purpose the text starts directly with the contract, with no leading blank.
    EXPECT_FALSE(link.PlaceEntrust(order));

    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    FixedText::write(order.futu_entrust_price, "76990.50");
    // A plug-in request arrives as packed bytes, so the link has to read the order back out of the
    // packet to describe it. The packet is built once and used for all four calls below.
    TPreParePack::PackPlaceEntrust(*packer, TFuturesZ4Comm::HeadOf(host, host), order);
    const auto forward = [&](int functionNo, const std::string& purpose) {
        link.ForwardPluginRequest(packer->GetBuffer(), static_cast<int>(packer->GetLength()),
                                  functionNo, 1, 0, nullptr, purpose);
    };
    forward(ServerFunction::ReplaceEntrust, "撤单改价的新委托");
    // The bytes still hold an order, but the function number decides: a query is not reported.
    forward(ServerFunction::QueryEntrusts, "");
    // From here the host itself says the link is down, so the request is turned away earlier; the
    // order must be reported on this path too.
    host.tradeUp = false;
    forward(ServerFunction::PlaceEntrust, "");
    forward(ServerFunction::QueryEntrusts, "");
    // Six requests for orders or queries leave four texts, since the two queries add none. The
    // packed price 76990.50 loses its trailing zero and reads 76990.5.
    EXPECT_EQ(host.notSent, (std::vector<std::string>{
                                "撤单改价的新委托 合约:cu2501 卖出开仓 价格:76990 数量:1",
                                "合约:cu2501 卖出开仓 价格:76990 数量:1",
                                "撤单改价的新委托 合约:cu2501 卖出开仓 价格:76990.5 数量:1",
                                "合约:cu2501 卖出开仓 价格:76990.5 数量:1",
                            }));
}

} // namespace
