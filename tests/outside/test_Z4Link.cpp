#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "Z4Server.h"
#include "Z4TestSupport.h"

namespace {

class Z4LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        ASSERT_EQ(server.start(), 0);
    }
    Z4Ptr<IConnectionInterface> openConnection(const std::string& heartbeat = "30") {
        auto config = loopbackConfig(server.port(), "10001_H_77", heartbeat);
        auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        EXPECT_EQ(connection->RegisterCallback(&events), 0);
        EXPECT_EQ(connection->OpenLink(5000), 0);
        return connection;
    }
    std::string syncRequest(IConnectionInterface& connection, const std::string& body, int* rc = nullptr) {
        const std::string request = requestBytes(1500, body);
        const int handle = connection.SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_WAIT_ANSWER);
        EXPECT_GT(handle, 0);
        void* buffer = nullptr;
        int length = 0;
        const int result = connection.ReceivePacket(handle, &buffer, &length, 5000, 0);
        if (rc)
            *rc = result;
        return result == 0 ? bodyOf(buffer, length) : std::string();
    }

    Z4Server server;
    RecordingEvents events;
};

TEST_F(Z4LinkTest, OpenLinkSetsUsableAndReportsEstablishedOnTheKitThread) {
    auto connection = openConnection();
    EXPECT_TRUE(connection->StatusFlags() & Z4_STATUS_USABLE);
    ASSERT_TRUE(events.waitEstablished(1));
    EXPECT_NE(events.eventThread(), std::this_thread::get_id());
    ASSERT_EQ(server.links().size(), 1u);
    EXPECT_EQ(server.linkInfo(server.links()[0])->loginName, "10001_H_77");
}

TEST_F(Z4LinkTest, SynchronousRequestGetsItsOwnAnswer) {
    auto connection = openConnection();
    EXPECT_EQ(syncRequest(*connection, "first"), "re:first");
    EXPECT_EQ(syncRequest(*connection, "second"), "re:second");
    EXPECT_TRUE(events.packets().empty());
}

TEST_F(Z4LinkTest, AsynchronousAnswerArrivesWithTheRequestHandle) {
    auto connection = openConnection();
    const std::string request = requestBytes(1504, "async");
    const int handle = connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(events.waitPackets(1));
    const auto packets = events.packets();
    EXPECT_EQ(packets[0].handle, handle);
    EXPECT_EQ(bodyOf(packets[0].bytes.data(), static_cast<int>(packets[0].bytes.size())), "re:async");
    EXPECT_NE(packets[0].thread, std::this_thread::get_id());
}

TEST_F(Z4LinkTest, PushArrivesWithHandleZero) {
    auto connection = openConnection();
    ASSERT_EQ(server.links().size(), 1u);
    const std::string push = requestBytes(620003, "quote");
    ASSERT_TRUE(server.push(server.links()[0], push));
    ASSERT_TRUE(events.waitPackets(1));
    EXPECT_EQ(events.packets()[0].handle, 0);
    EXPECT_EQ(events.packets()[0].bytes, push);
}

TEST_F(Z4LinkTest, ConcurrentSendersEachGetTheirAnswers) {
    auto connection = openConnection();
    std::atomic<int> wrong{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string body = std::to_string(t) + "/" + std::to_string(i);
                if (syncRequest(*connection, body) != "re:" + body)
                    ++wrong;
            }
        });
    }
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(Z4LinkTest, ServerDropClearsUsableReportsClosedAndOpenLinkWorksAgain) {
    auto connection = openConnection();
    ASSERT_TRUE(events.waitEstablished(1));
    ASSERT_TRUE(server.dropLink(server.links()[0]));
    ASSERT_TRUE(events.waitClosed(1));
    EXPECT_FALSE(connection->StatusFlags() & Z4_STATUS_USABLE);
    const std::string request = requestBytes(1500, "x");
    EXPECT_LE(connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC), 0);

    ASSERT_EQ(connection->OpenLink(5000), 0);
    EXPECT_TRUE(connection->StatusFlags() & Z4_STATUS_USABLE);
    ASSERT_TRUE(events.waitEstablished(2));
    EXPECT_EQ(syncRequest(*connection, "again"), "re:again");
}

}  // namespace
