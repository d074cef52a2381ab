/*
 * Tests how a link is opened: the server's challenge, the client's hello, and the acknowledgement
 * or refusal that ends the exchange. Some tests run the kit's own server with a handler that
 * judges the login; others use a raw peer that sends and compares exact frames. OpenLink blocks
 * until the outcome is known, so tests that must act in the middle of a handshake run it on a
 * second thread. The rest covers address parsing, failure codes, reopening and a full send queue.
 */
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "RawPeer.h"
#include "Z4Server.h"
#include "Z4Socket.h"
#include "Z4TestSupport.h"

namespace {

constexpr const char* kCommPassword = "comm-secret";

// Rules are tried in order and the first that applies decides, so a blocked login is refused
// whatever its password. The reason numbers reach the client as error codes: 1 as the login error,
// 2 as the password error, 3 as the safe level error. A level other than none or pwd, such as the
// empty one, passes without a proof.
Z4HandshakeDecision brokerRules(const Z4HandshakeInfo& info) {
    if (info.loginName.rfind("blocked", 0) == 0)
        return Z4HandshakeDecision::refused(1, "account blocked");
    if (info.safeLevel == "none")
        return Z4HandshakeDecision::refused(3, "safe level not allowed");
    if (info.safeLevel == "pwd" && !info.passwordMatches(kCommPassword))
        return Z4HandshakeDecision::refused(2, "wrong password");
    return Z4HandshakeDecision::accepted();
}

struct HandshakeCase {
    const char* name;
    const char* loginName;
    const char* safeLevel;
    const char* password; // written as comm_pwd when not null
    // What OpenLink must return; 0 means the link opens, any other value also has to show up as
    // the last connect error.
    int expected;
};

TEST(Z4Handshake, ServerJudgesLoginSafeLevelAndCommunicationPassword) {
    Z4Server server;
    server.setHandshakeHandler(brokerRules);
    ASSERT_EQ(server.start(), 0);
    const HandshakeCase cases[] = {
        {"right password", "10001_H_1", "pwd", kCommPassword, 0},
        {"wrong password", "10001_H_1", "pwd", "comm-secreT", Z4_ERR_HANDSHAKE_PASSWORD},
        {"no password", "10001_H_1", "pwd", nullptr, Z4_ERR_HANDSHAKE_PASSWORD},
        {"login refused", "blocked_H_1", "pwd", kCommPassword, Z4_ERR_HANDSHAKE_LOGIN},
        {"safe level refused", "10001_H_1", "none", nullptr, Z4_ERR_HANDSHAKE_SAFE_LEVEL},
        {"other safe level, no password needed", "10001_H_1", "", nullptr, 0},
    };
    for (const HandshakeCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto config = loopbackConfig(server.port(), row.loginName);
        config->SetTextValue("safe", "safe_level", row.safeLevel);
        // A null password leaves the entry unwritten, which the server must treat like a wrong one
        // at level pwd.
        if (row.password)
            config->SetTextValue("safe", "comm_pwd", row.password);
        auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        EXPECT_EQ(c->OpenLink(3000), row.expected);
        // The usable flag has to agree with the result: set after an accepted handshake, clear
        // after a refused one.
        EXPECT_EQ(static_cast<bool>(c->StatusFlags() & Z4_STATUS_USABLE), row.expected == 0);
        if (row.expected != 0) {
            EXPECT_EQ(c->LastConnectError(), row.expected);
            EXPECT_STRNE(c->ErrorText(row.expected), "Unknown error");
        }
        c->CloseLink();
    }
}

// Computes the proof directly with OpenSSL, password as key and nonce followed by login name as
// message. The hello is thus checked against an independent calculation rather than against the
// kit's own proof function.
std::string hmacProof(const std::string& password, const std::string& nonce,
                      const std::string& login) {
    const std::string message = nonce + login;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), password.data(), static_cast<int>(password.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return std::string(reinterpret_cast<const char*>(digest), size);
}

TEST(Z4Handshake, HelloBytesCarryLoginNameAndProofButNeverThePassword) {
    RawPeer server = RawPeer::listen();
    auto config = loopbackConfig(server.port(), "10001_H_77");
    config->SetTextValue("safe", "safe_level", "pwd");
    config->SetTextValue("safe", "comm_pwd", kCommPassword);
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    // OpenLink waits for the server's side of the handshake, which this thread plays below;
    // calling it here directly would leave nobody to answer.
    auto opened = std::async(std::launch::async, [&] { return c->OpenLink(5000); });

    ASSERT_TRUE(server.accept());
    const std::string nonce(32, '\x11');
    // The challenge payload is a version byte of 1 followed by the 32-byte nonce. A fixed nonce
    // makes the expected proof computable.
    ASSERT_TRUE(server.send(rawFrame(0x01, 0, std::string(1, '\x01') + nonce)));
    const std::string hello = server.receiveFrame();

    const std::string proof = hmacProof(kCommPassword, nonce, "10001_H_77");
    // Version 1, heartbeat 30 as two bytes, then the login name behind its two-byte length (10 for
    // 10001_H_77) and the safe level behind its own (3 for pwd). The proof follows with a single
    // length byte.
    std::string payload = std::string{1, 30, 0, 10, 0} + "10001_H_77" + std::string{3, 0} + "pwd";
    payload.push_back(static_cast<char>(proof.size()));
    payload += proof;
    EXPECT_EQ(hello, rawFrame(0x02, 0, payload));
    EXPECT_EQ(hello.find(kCommPassword), std::string::npos);
    // The hello is out but no acknowledgement has been sent, so the link must not count as usable
    // yet.
    EXPECT_EQ(c->StatusFlags() & Z4_STATUS_USABLE, 0);

    ASSERT_TRUE(server.send(rawFrame(0x03, 0, "")));
    EXPECT_EQ(opened.get(), 0);
    EXPECT_TRUE(c->StatusFlags() & Z4_STATUS_USABLE);
}

TEST(Z4Handshake, UsableOnlyOnceTheServerAcknowledged) {
    Z4Server server;
    std::promise<void> inHandshake;
    std::promise<void> release;
    auto released = release.get_future().share();
    // Two promises hold the handshake open: the first reports that the server has reached its
    // decision, the second lets it go on. Between them the test can look at the half-open link
    // without relying on sleeps.
    server.setHandshakeHandler([&](const Z4HandshakeInfo&) {
        inHandshake.set_value();
        released.wait();
        return Z4HandshakeDecision::accepted();
    });
    ASSERT_EQ(server.start(), 0);
    RecordingEvents events;
    auto config = loopbackConfig(server.port());
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    c->RegisterCallback(&events);
    auto opened = std::async(std::launch::async, [&] { return c->OpenLink(5000); });
    inHandshake.get_future().wait();
    EXPECT_EQ(c->StatusFlags() & Z4_STATUS_USABLE, 0);
    const std::string request = requestBytes(200, "early");
    // A send that is not taken yields zero or a negative code, since real handles are above zero.
    EXPECT_LE(c->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC), 0);
    EXPECT_EQ(events.established(), 0);
    release.set_value();
    EXPECT_EQ(opened.get(), 0);
    EXPECT_TRUE(c->StatusFlags() & Z4_STATUS_USABLE);
    // The event comes in on another thread and may trail OpenLink's return, hence a wait instead
    // of a plain comparison.
    EXPECT_TRUE(events.waitEstablished(1));
}

TEST(Z4Handshake, ConnectFailuresGiveTheirReasons) {
    uint16_t closedPort = 0;
    {
        // Listening gets a port number from the system; leaving the block gives the port up, so
        // the connect below finds nobody there.
        RawPeer gone = RawPeer::listen();
        closedPort = gone.port();
    }
    auto refusedConfig = loopbackConfig(closedPort);
    auto refused = Z4Ptr<IConnectionInterface>::adopt(NewConnection(refusedConfig.get()));
    EXPECT_EQ(refused->OpenLink(2000), Z4_ERR_CONNECT_REFUSED);
    EXPECT_EQ(refused->LastConnectError(), Z4_ERR_CONNECT_REFUSED);
    EXPECT_STREQ(refused->ErrorText(refused->LastConnectError()),
                 "Connection refused by the server");

    // A server that takes the connection but never speaks.
    RawPeer mute = RawPeer::listen();
    auto muteConfig = loopbackConfig(mute.port());
    auto silent = Z4Ptr<IConnectionInterface>::adopt(NewConnection(muteConfig.get()));
    // The system completes the TCP connect without an accept call, so the 300 ms run out while
    // waiting for the challenge. That is a handshake timeout, not a refused connect.
    EXPECT_EQ(silent->OpenLink(300), Z4_ERR_HANDSHAKE_TIMEOUT);
    EXPECT_EQ(silent->LastConnectError(), Z4_ERR_HANDSHAKE_TIMEOUT);
}

TEST(Z4Handshake, ServersEntryMustNameHostAndPort) {
    // Covers a missing host, a missing port and ports outside 1 to 65535. 65536 matters because it
    // would wrap to 0 in 16 bits, and 8x because a lenient number parser would stop at 8 and
    // accept it.
    for (const char* servers : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536",
                                "127.0.0.1:-5", "127.0.0.1:8x", ":8000"}) {
        SCOPED_TRACE(servers);
        auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
        config->SetTextValue("z4sdk", "servers", servers);
        auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        EXPECT_EQ(c->OpenLink(500), Z4_ERR_NOT_CONFIGURED);
    }
}

TEST(Z4Handshake, PortsUpTo65535AreUnsigned) {
    struct Row {
        const char* text;
        const char* host;
        uint16_t port;
    };
    // These ports lie above 32767, where a signed 16-bit value turns negative: 40000 would become
    // -25536. The last row also shows that the brackets around an IPv6 address are not part of the
    // host.
    for (const Row& row :
         {Row{"127.0.0.1:40000", "127.0.0.1", 40000},
          Row{"trade.example:65535", "trade.example", 65535}, Row{"[::1]:32768", "::1", 32768}}) {
        std::string host;
        uint16_t port = 0;
        ASSERT_TRUE(z4SplitHostPort(row.text, host, port)) << row.text;
        EXPECT_EQ(host, row.host);
        EXPECT_EQ(port, row.port);
    }
}

TEST(Z4Handshake, OpenLinkOnAnOpenLinkKeepsIt) {
    Z4Server server;
    ASSERT_EQ(server.start(), 0);
    auto config = loopbackConfig(server.port());
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    ASSERT_EQ(c->OpenLink(3000), 0);
    // Opening again reports success without a second connection, so the server still counts one
    // link.
    ASSERT_EQ(c->OpenLink(3000), 0);
    EXPECT_EQ(server.links().size(), 1u);
}

TEST(Z4SendQueue, ServerThatStopsReadingFillsTheQueueUpToItsSize) {
    RawPeer server = RawPeer::listen();
    auto config = loopbackConfig(server.port());
    config->SetIntValue("z4sdk", "send_queue_size", 3);
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    auto opened = std::async(std::launch::async, [&] { return c->OpenLink(5000); });
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.send(rawFrame(0x01, 0, std::string(1, '\x01') + std::string(32, 'n'))));
    // Takes the hello off the socket; its content does not matter here.
    server.receiveFrame();
    ASSERT_TRUE(server.send(rawFrame(0x03, 0, "")));
    ASSERT_EQ(opened.get(), 0);

    // The server reads nothing more: once the socket buffers are full, three
    // frames wait and the fourth is refused.
    const std::string request = requestBytes(1004, std::string(64 * 1024, 'r'));
    int rc = 0;
    // The bound of 4000 sends, about 262 MB, ends the loop even if the queue never reports itself
    // full; the check below then fails instead of the test hanging.
    for (int i = 0; i < 4000 && rc >= 0; ++i)
        rc = c->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC);
    EXPECT_EQ(rc, Z4_ERR_SEND_QUEUE_FULL);
    // A full queue refuses the frame but does not cost the link.
    EXPECT_TRUE(c->StatusFlags() & Z4_STATUS_USABLE);
}

} // namespace
