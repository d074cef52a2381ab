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
        auto config = loopbackConfig(server.port());
        config->SetTextValue("proxy", "proxy_type", type);
        config->SetTextValue("proxy", "ip", "127.0.0.1");
        config->SetIntValue("proxy", "port", proxyPort);
        if (*user) {
            config->SetTextValue("proxy", "user_name", user);
            config->SetTextValue("proxy", "password", password);
        }
        out = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        return out->OpenLink(5000);
    }
    static std::string echo(IConnectionInterface& c, const std::string& body) {
        const std::string request = requestBytes(1500, body);
        const int handle =
            c.SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_WAIT_ANSWER);
        void* buffer = nullptr;
        int length = 0;
        return c.ReceivePacket(handle, &buffer, &length, 5000, 0) == 0 ? bodyOf(buffer, length)
                                                                       : std::string();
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
        EXPECT_EQ(echo(*c, type), std::string("re:") + type);
        ASSERT_EQ(server.links().size(), 1u);
        EXPECT_EQ(server.linkInfo(server.links()[0])->loginName, "10001_H_77");
        c->CloseLink();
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
    EXPECT_EQ(echo(*good, "via http"), "re:via http");

    Z4Ptr<IConnectionInterface> wrong;
    EXPECT_EQ(open("http", tinyproxy.port(), "alice", "wrong", wrong), Z4_ERR_PROXY_AUTH);
    EXPECT_EQ(wrong->LastConnectError(), Z4_ERR_PROXY_AUTH);
}

} // namespace
