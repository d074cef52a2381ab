/*
 * Opens links to a local echo server through a scripted proxy and checks the exact bytes a
 * connection sends while it negotiates. Each row of kCases gives the proxy settings, the expected
 * exchange and the result of OpenLink. The fixture starts the server first, because the scripts
 * need its port; the test then starts a proxy per row and connects through it. Two further tests
 * cover a proxy that isn't there and a proxy entry that is passed over.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ScriptedProxy.h"
#include "Z4Server.h"
#include "Z4TestSupport.h"

namespace {

std::string proxyBytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// High byte first, as SOCKS sends ports: 8080 is 0x1F90 and gives 0x1F, 0x90.
std::string portBytes(uint16_t port) {
    return proxyBytes({port >> 8, port & 0xFF});
}

// One negotiation and its outcome. The script is a function because the table is built before the
// server has a port. relay is true for the rows whose tunnel opens, and expected is then 0;
// otherwise it is the error that OpenLink must return.
struct TunnelCase {
    const char* name;
    const char* type;
    const char* user;
    const char* password;
    // The script for a server on the given port.
    std::function<std::vector<ScriptedProxy::Step>(uint16_t)> script;
    bool relay;
    int expected;
};

const std::string kSocks4Granted = proxyBytes({0, 90, 0, 0, 0, 0, 0, 0});
const std::string kSocks5Bound = proxyBytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0});

std::string socks5Connect(uint16_t port) {
    return proxyBytes({5, 1, 0, 1, 127, 0, 0, 1}) + portBytes(port);
}

// The last line break ends the request head, so extra must bring complete header lines, each with
// its own line break.
std::string httpConnect(uint16_t port, const std::string& extra = "") {
    const std::string target = "127.0.0.1:" + std::to_string(port);
    return "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n" + extra + "\r\n";
}

const TunnelCase kCases[] = {
    {"socks4", "socks4", "", "",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{
             {proxyBytes({4, 1}) + portBytes(p) + proxyBytes({127, 0, 0, 1, 0}), kSocks4Granted}};
     },
     true, 0},
    {"socks4 with user id", "socks4", "alice", "s3cret",
     [](uint16_t p) {
         // SOCKS4 carries a user id ended by a zero byte and has no place for a password, so
         // "s3cret" must not appear in the bytes.
         return std::vector<ScriptedProxy::Step>{{proxyBytes({4, 1}) + portBytes(p) +
                                                      proxyBytes({127, 0, 0, 1}) + "alice" +
                                                      proxyBytes({0}),
                                                  kSocks4Granted}};
     },
     true, 0},
    {"socks5 without authentication", "socks5", "", "",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{{proxyBytes({5, 1, 0}), proxyBytes({5, 0})},
                                                 {socks5Connect(p), kSocks5Bound}};
     },
     true, 0},
    {"socks5 with user and password", "socks5", "alice", "s3cret",
     [](uint16_t p) {
         // With a user given, two methods are offered, 0 (none) and 2 (user and password). The
         // proxy picks 2, so a login step comes before the connect request; each text has its
         // length in front, 5 for "alice" and 6 for "s3cret".
         return std::vector<ScriptedProxy::Step>{
             {proxyBytes({5, 2, 0, 2}), proxyBytes({5, 2})},
             {proxyBytes({1, 5}) + "alice" + proxyBytes({6}) + "s3cret", proxyBytes({1, 0})},
             {socks5Connect(p), kSocks5Bound}};
     },
     true, 0},
    {"http", "http", "", "",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p), "HTTP/1.1 200 Connection established\r\n\r\n"}};
     },
     true, 0},
    {"http with basic authentication", "http", "alice", "s3cret",
     [](uint16_t p) {
         // The credentials go out with the first request, without waiting for a 407. The answer
         // also shows that HTTP/1.0 and extra headers are accepted.
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p, "Proxy-Authorization: Basic YWxpY2U6czNjcmV0\r\n"),
              "HTTP/1.0 200 OK\r\nProxy-agent: test\r\n\r\n"}};
     },
     true, 0},
    {"socks4 rejected", "socks4", "", "",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{
             {proxyBytes({4, 1}) + portBytes(p) + proxyBytes({127, 0, 0, 1, 0}),
              proxyBytes({0, 91, 0, 0, 0, 0, 0, 0})}};
     },
     false, Z4_ERR_PROXY_REFUSED},
    {"socks5 wrong password", "socks5", "alice", "wrong",
     [](uint16_t) {
         // The second byte of the login answer is 1, not 0, so the exchange must end here with no
         // connect request.
         return std::vector<ScriptedProxy::Step>{
             {proxyBytes({5, 2, 0, 2}), proxyBytes({5, 2})},
             {proxyBytes({1, 5}) + "alice" + proxyBytes({5}) + "wrong", proxyBytes({1, 1})}};
     },
     false, Z4_ERR_PROXY_AUTH},
    {"socks5 wants authentication we lack", "socks5", "", "",
     [](uint16_t) {
         return std::vector<ScriptedProxy::Step>{{proxyBytes({5, 1, 0}), proxyBytes({5, 0xFF})}};
     },
     false, Z4_ERR_PROXY_AUTH},
    {"socks5 cannot reach the server", "socks5", "", "",
     [](uint16_t p) {
         // The method is agreed, and only the connect answer carries a failure code, 5. That makes
         // it a refusal and not an authentication error.
         return std::vector<ScriptedProxy::Step>{
             {proxyBytes({5, 1, 0}), proxyBytes({5, 0})},
             {socks5Connect(p), proxyBytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}};
     },
     false, Z4_ERR_PROXY_REFUSED},
    {"http authentication required", "http", "", "",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p),
              "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n"}};
     },
     false, Z4_ERR_PROXY_AUTH},
    {"http unauthorized", "http", "alice", "wrong",
     [](uint16_t p) {
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p, "Proxy-Authorization: Basic YWxpY2U6d3Jvbmc=\r\n"),
              "HTTP/1.0 401 Unauthorized\r\n\r\n"}};
     },
     false, Z4_ERR_PROXY_AUTH},
    {"http head that never ends", "http", "", "",
     [](uint16_t p) {
         // The status line says 200, but some 9000 bytes follow without the blank line that ends a
         // head, so success must not be concluded from the status alone.
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p), "HTTP/1.1 200 OK\r\n" + std::string(9000, 'x')}};
     },
     false, Z4_ERR_PROXY_PROTOCOL},
    {"http forbidden", "http", "", "",
     [](uint16_t p) {
         // A 403 counts as a refusal, whereas 401 and 407 above count as authentication errors.
         return std::vector<ScriptedProxy::Step>{
             {httpConnect(p), "HTTP/1.1 403 Forbidden\r\n\r\n"}};
     },
     false, Z4_ERR_PROXY_REFUSED},
};

class Z4ProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        ASSERT_EQ(server.start(), 0);
    }
    Z4Ptr<IConnectionInterface> connection(const char* type, uint16_t proxyPort, const char* user,
                                           const char* password) {
        auto config = proxiedConfig(server.port(), type, proxyPort, user, password);
        return Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    }

    Z4Server server;
};

TEST_F(Z4ProxyTest, NegotiationBytesAndProxyAnswers) {
    for (const TunnelCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const auto script = row.script(server.port());
        // Rows that end in an error get 0 as the relay port, since no tunnel is to come about.
        ScriptedProxy proxy(script, row.relay ? server.port() : 0);
        auto c = connection(row.type, proxy.port(), row.user, row.password);
        EXPECT_EQ(c->OpenLink(5000), row.expected) << c->ErrorText(c->LastConnectError());
        std::string expectedBytes;
        for (const auto& step : script)
            expectedBytes += step.expect;
        // A link that opened has already passed its own traffic through the tunnel, so received()
        // has to hold the negotiation alone for this to match.
        EXPECT_EQ(proxy.received(), expectedBytes);
        if (row.expected == 0) {
            EXPECT_EQ(echoOver(*c, "through the proxy"), "re:through the proxy");
        } else {
            EXPECT_EQ(c->LastConnectError(), row.expected);
            EXPECT_FALSE(c->StatusFlags() & Z4_STATUS_USABLE);
        }
        c->CloseLink();
    }
}

TEST_F(Z4ProxyTest, ProxyNotListeningIsUnreachable) {
    uint16_t closedPort = 0;
    {
        // The block ends the proxy's life before the connection is tried, which leaves a port
        // number where nothing should be listening.
        ScriptedProxy gone({}, 0);
        closedPort = gone.port();
    }
    auto c = connection("socks5", closedPort, "", "");
    EXPECT_EQ(c->OpenLink(3000), Z4_ERR_PROXY_UNREACHABLE);
    EXPECT_STREQ(c->ErrorText(Z4_ERR_PROXY_UNREACHABLE), "Proxy cannot be reached");
}

TEST_F(Z4ProxyTest, ProxyEntriesWithoutKnownTypeGoDirect) {
    // The entry points at port 1 and this test starts no proxy, so the echo can only come over a
    // direct link to the server.
    auto c = connection("", 1, "", "");
    ASSERT_EQ(c->OpenLink(5000), 0);
    EXPECT_EQ(echoOver(*c, "direct"), "re:direct");
}

} // namespace
