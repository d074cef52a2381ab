/*
 * Repeats the proxy checks against real proxy programs, danted for SOCKS and tinyproxy for HTTP,
 * with a local echo server behind them. Each test skips itself when its program isn't installed.
 * Otherwise it starts the program, opens a link through it with open() and sends an echo over that
 * link.
 */
#include <gtest/gtest.h>

#include "ProxyTestServers.h"
#include "Z4Server.h"
#include "Z4TestSupport.h"

namespace {

class Z4RealProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        ASSERT_EQ(server.start(), 0);
    }
    int open(const char* type, uint16_t proxyPort, const char* user, const char* password,
             Z4Ptr<IConnectionInterface>& out) {
        // The connection is stored in out before OpenLink runs, so callers can ask it for the
        // error even when opening fails.
        auto config = proxiedConfig(server.port(), type, proxyPort, user, password);
        out = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        return out->OpenLink(5000);
    }

    Z4Server server;
};

TEST_F(Z4RealProxyTest, SocksServerCarriesTheLinkInBothVersions) {
    if (ProxyServerProcess::binary(ProxyServerProcess::Kind::Dante).empty())
        GTEST_SKIP() << "danted is not installed (scripts/install-deps installs it)";
    ProxyServerProcess dante(ProxyServerProcess::Kind::Dante);
    ASSERT_TRUE(dante.running());
    for (const char* type : {"socks5", "socks4"}) {
        SCOPED_TRACE(type);
        Z4Ptr<IConnectionInterface> c;
        ASSERT_EQ(open(type, dante.port(), "", "", c), 0) << c->ErrorText(c->LastConnectError());
        EXPECT_EQ(echoOver(*c, type), std::string("re:") + type);
        ASSERT_EQ(server.links().size(), 1u);
        EXPECT_EQ(server.linkInfo(server.links()[0])->loginName, "10001_H_77");
        c->CloseLink();
        // The server may notice the closed link late. Waiting up to 100 times 20 ms, or 2 seconds,
        // lets the next version start with no links, as its check for exactly one requires.
        for (int i = 0; i < 100 && !server.links().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(Z4RealProxyTest, HttpProxyWithBasicAuthentication) {
    if (ProxyServerProcess::binary(ProxyServerProcess::Kind::TinyProxy).empty())
        GTEST_SKIP() << "tinyproxy is not installed (scripts/install-deps installs it)";
    ProxyServerProcess tinyproxy(ProxyServerProcess::Kind::TinyProxy, "alice", "s3cret");
    ASSERT_TRUE(tinyproxy.running());

    Z4Ptr<IConnectionInterface> good;
    ASSERT_EQ(open("http", tinyproxy.port(), "alice", "s3cret", good), 0)
        << good->ErrorText(good->LastConnectError());
    EXPECT_EQ(echoOver(*good, "via http"), "re:via http");

    Z4Ptr<IConnectionInterface> wrong;
    EXPECT_EQ(open("http", tinyproxy.port(), "alice", "wrong", wrong), Z4_ERR_PROXY_AUTH);
    EXPECT_EQ(wrong->LastConnectError(), Z4_ERR_PROXY_AUTH);
}

} // namespace
