/*
 * Opens links through a list of servers over real loopback sockets and checks which entry wins, or
 * which error remains when none does. The fixture offers a live echo server, a mute peer and a
 * port without a listener; a test joins them into a list, builds a connection from it and calls
 * OpenLink. The server and the event recorder are shared by all rounds of a test, so a round that
 * opens a link closes it again and counts events from a baseline.
 */
#include <string>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "Z4Errors.h"
#include "Z4TestSupport.h"

namespace {

// A "servers" entry naming a dead port, a peer that takes the connection but
// never speaks and a live server, in any order.
class Z4ServerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        ASSERT_EQ(server.start(), 0);
        // The listener is a local that ends with SetUp. Only its port number is kept, and a later
        // connect to it is expected to be refused.
        RawPeer gone = RawPeer::listen();
        deadPort = gone.port();
    }
    std::string address(const std::string& which) const {
        // Any word other than dead and mute falls through to the live server, a misspelt one
        // included.
        const uint16_t port = which == "dead"   ? deadPort
                              : which == "mute" ? mute.port()
                                                : server.port();
        return "127.0.0.1:" + std::to_string(port);
    }
    Z4Ptr<IConnectionInterface> connectionTo(const std::string& servers) {
        auto config = loopbackConfig(server.port());
        config->SetTextValue("z4sdk", "servers", servers.c_str());
        auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        EXPECT_EQ(connection->RegisterCallback(&events), 0);
        return connection;
    }
    bool answers(IConnectionInterface& connection) {
        const std::string request = requestBytes(1500, "ping");
        const int handle = connection.SendPacket(request.data(), static_cast<int>(request.size()),
                                                 Z4_SEND_WAIT_ANSWER);
        void* buffer = nullptr;
        int length = 0;
        // The checks run left to right, so the buffer is read only after ReceivePacket returned 0
        // for a positive handle.
        return handle > 0 && connection.ReceivePacket(handle, &buffer, &length, 5000, 0) == 0 &&
               bodyOf(buffer, length) == "re:ping";
    }

    Z4Server server;
    RawPeer mute = RawPeer::listen();
    uint16_t deadPort = 0;
    RecordingEvents events;
};

TEST_F(Z4ServerListTest, ConnectTakesTheFirstServerThatAnswersAndSoDoesTheReconnect) {
    // Both ; and , separate entries, blanks around an entry do not count, and an entry that is no
    // address is passed over.
    for (const std::string& servers :
         {address("dead") + ";" + address("live"), address("mute") + ";" + address("live"),
          " " + address("dead") + " , " + address("live") + " ", "nonsense;" + address("live")}) {
        SCOPED_TRACE(servers);
        auto connection = connectionTo(servers);
        // A silent server gets its share of the time, not all of it.
        ASSERT_EQ(connection->OpenLink(1000), 0);
        EXPECT_TRUE(connection->StatusFlags() & Z4_STATUS_USABLE);
        EXPECT_TRUE(answers(*connection));

        // The recorder counts over all rounds: the first waits for 1 and then 2 closes, the second
        // starts from 2 and waits for 3 and 4.
        const int closedBefore = events.closed();
        ASSERT_EQ(server.links().size(), 1u);
        ASSERT_TRUE(server.dropLink(server.links()[0]));
        ASSERT_TRUE(events.waitClosed(closedBefore + 1));
        ASSERT_EQ(connection->OpenLink(1000), 0);
        EXPECT_TRUE(answers(*connection));
        connection->CloseLink();
        ASSERT_TRUE(events.waitClosed(closedBefore + 2));
    }
}

TEST_F(Z4ServerListTest, WhenNoServerAnswersTheLastReasonIsKept) {
    struct Row {
        std::string servers;
        int reason;
    };
    // The entry tried last decides the reason: mute then dead gives refused, dead then mute gives
    // a timeout. The last row holds only blanks, port 0 and an address without a port, which
    // counts as nothing configured.
    for (const Row& row : {Row{address("mute") + ";" + address("dead"), Z4_ERR_CONNECT_REFUSED},
                           Row{address("dead") + ";" + address("mute"), Z4_ERR_HANDSHAKE_TIMEOUT},
                           Row{address("dead") + "," + address("dead"), Z4_ERR_CONNECT_REFUSED},
                           Row{" ; , 127.0.0.1:0;127.0.0.1", Z4_ERR_NOT_CONFIGURED}}) {
        SCOPED_TRACE(row.servers);
        auto connection = connectionTo(row.servers);
        EXPECT_EQ(connection->OpenLink(600), row.reason);
        EXPECT_EQ(connection->LastConnectError(), row.reason);
        EXPECT_STREQ(connection->ErrorText(connection->LastConnectError()),
                     Z4ErrorText(row.reason));
        EXPECT_FALSE(connection->StatusFlags() & Z4_STATUS_USABLE);
    }
    EXPECT_TRUE(server.links().empty());
    EXPECT_EQ(events.established(), 0);
}

} // namespace
