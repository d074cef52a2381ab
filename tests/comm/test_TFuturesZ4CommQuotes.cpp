/*
 * The quote requests are sent over a real local connection and compared byte for byte with
 * messages built here by hand. PushServer collects what arrives on its side, the small builders
 * assemble the expected message from tagged items, and the constants hold the packed bodies. The
 * fixture connects the link first, since the senders refuse to work without a connection. Each
 * send is followed by a read of the next message, which keeps requests and expectations in step.
 */
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeCommHost.h"
#include "TFuturesZ4Comm.h"
#include "Z4Server.h"

namespace {

using namespace std::chrono_literals;

// The push server's side: every request message as it arrived, in order.
class PushServer {
public:
    PushServer() {
        // The packet is only a view, so it is copied into an owned string. The lock is needed
        // because messages are delivered while the test thread may be waiting in Next.
        server_.setMessageHandler([this](Z4LinkId, uint32_t, std::string_view packet) {
            std::lock_guard lock(receivedLock_);
            received_.emplace_back(packet);
            arrived_.notify_all();
        });
    }
    // server_ is declared first and therefore destroyed last. Without this stop a late message
    // could still reach the handler after the list, the condition and the lock are gone.
    ~PushServer() { server_.stop(); }

    // Port 0 lets the system choose a free port, so Port is meaningful only after a successful
    // start.
    bool Start() { return server_.start(0) == 0; }
    uint16_t Port() const { return server_.port(); }

    // The next message, or an empty text after a generous wait.
    std::string Next() {
        std::unique_lock lock(receivedLock_);
        // The condition compares counts, so a message that arrived before this call is returned at
        // once. taken_ then moves on, and each message is handed out one time.
        if (!arrived_.wait_for(lock, 10s, [&] { return taken_ < received_.size(); }))
            return {};
        return received_[taken_++];
    }

private:
    Z4Server server_;
    std::mutex receivedLock_; // guards received_ and taken_
    std::condition_variable arrived_;
    std::vector<std::string> received_;
    std::size_t taken_ = 0;
};

std::string U16(uint16_t value) {
    return {char(value & 0xFF), char(value >> 8)};
}

// The lowest byte goes first: 620001 is 0x000975E1 and becomes E1 75 09 00. The braces make a
// string of exactly four characters, so zero bytes are kept.
std::string U32(uint32_t value) {
    return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
            char(value >> 24)};
}

// One value of a message: tag, index, kind, length, bytes.
std::string IntItem(uint16_t tag, uint16_t index, int32_t value) {
    return U16(tag) + U16(index) + "I" + U32(4) + U32(static_cast<uint32_t>(value));
}

// The length is that of the string itself, so zero bytes inside a packed body count like any
// other.
std::string BytesItem(uint16_t tag, uint16_t index, char kind, const std::string& bytes) {
    return U16(tag) + U16(index) + kind + U32(static_cast<uint32_t>(bytes.size())) + bytes;
}

std::string Message(const std::vector<std::string>& items) {
    // The explicit length belongs to the fixed start of the message; the item count follows it,
    // then the items without separators.
    std::string message = std::string("ESB\x01", 4) + U32(static_cast<uint32_t>(items.size()));
    for (const std::string& item : items)
        message += item;
    return message;
}

std::string Subscription(int functionNo, const std::string& loginName, int pushType,
                         const std::string& body) {
    // The items must stand in this order, as the whole message is compared. The login name is the
    // one item with index 1.
    return Message({IntItem(3, 0, 0), IntItem(5, 0, functionNo), BytesItem(10, 1, 'S', loginName),
                    IntItem(53, 0, pushType), BytesItem(54, 0, 'R', body)});
}

std::string Snapshot(int functionNo, const std::string& body) {
    // A snapshot request carries neither login name nor push type, and its body has tag 8 instead
    // of 54.
    return Message({IntItem(3, 0, 0), IntItem(5, 0, functionNo), BytesItem(8, 0, 'R', body)});
}

// The bodies contain zero bytes, so each piece gives its length, and a changed literal needs a new
// count. The two rows are separate literals on purpose: written as one, the zero before the second
// "16" would be read together with it as a single octal escape. The rows take 9 and 10 bytes, 19
// together.
const std::string kTwoContracts =
    std::string("\x21\x01\x03\x00", 4) +
    std::string("\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x38\x00\x00\x00\x00", 16) +
    std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
    std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) +
    std::string("16\0a1105\0"
                "16\0IF1109\0",
                19);

// The star for all combinations goes into the contract_code column, although its type is 18.
const std::string kAllCombinations =
    std::string("\x21\x01\x03\x00", 4) +
    std::string("\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x2a\x00\x00\x00\x00", 16) +
    std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
    std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) + std::string("18\0*\0", 5);

// A single named combination of type 18 uses the arbicontract_id column instead, so the column
// depends on the code as well as on the type.
const std::string kOneCombination =
    std::string("\x21\x01\x03\x00", 4) +
    std::string("\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x31\x00\x00\x00\x00", 16) +
    std::string("issue_type\0I\x00\x00\x00\x14\x00", 17) +
    std::string("arbicontract_id\0S\x00\x00\x00\x40\x00", 22) + std::string("18\0SP a&b\0", 10);

// Snapshot bodies have just the code column, with no issue_type.
const std::string kSnapshotsOfTwo =
    std::string("\x21\x01\x03\x00", 4) +
    std::string("\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x20\x00\x00\x00\x00", 16) +
    std::string("contract_code\0S\x00\x00\x00\x40\x00", 20) + std::string("a1105\0b1109\0", 12);

const std::string kArbitSnapshot =
    std::string("\x21\x01\x03\x00", 4) +
    std::string("\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x22\x00\x00\x00\x00", 16) +
    std::string("arbicontract_id\0S\x00\x00\x00\x40\x00", 22) + std::string("a1105&a1109\0", 12);

class QuoteSenders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        LinkEndpoint endpoint{"127.0.0.1", server.Port(), "80001", "none", "", "", ""};
        // The order matters: the server must run before its port is read, and the endpoint must be
        // configured before the link is created and connected.
        link.ConfigurePush(endpoint, {});
        link.NewPushLink();
        ASSERT_EQ(link.ConnectPush(), 0);
        // Read back from the host, where ConfigurePush stored it, so the expected messages use the
        // very name the link sends.
        loginName = host.OperatorText(OperatorField::PushLoginName);
        ASSERT_FALSE(loginName.empty());
    }

    // Members are destroyed from the last to the first, so the link goes while the host it was
    // built on and the server it talks to still exist.
    PushServer server;
    FakeCommHost host;
    TFuturesZ4Comm link{LinkSide::Of(host)};
    std::string loginName;
};

TEST_F(QuoteSenders, EachRequestCarriesItsItemsAndBody) {
    EXPECT_TRUE(link.SubscribeContracts({"a1105", "IF1109"}, 16));
    EXPECT_EQ(server.Next(), Subscription(620001, loginName, 16, kTwoContracts));

    // The body is the same as for subscribing; only the function number changes, from 620001 to
    // 620002.
    EXPECT_TRUE(link.UnsubscribeContracts({"a1105", "IF1109"}, 16));
    EXPECT_EQ(server.Next(), Subscription(620002, loginName, 16, kTwoContracts));

    EXPECT_TRUE(link.UnsubscribeContract("*", 18));
    EXPECT_EQ(server.Next(), Subscription(620002, loginName, 18, kAllCombinations));

    EXPECT_TRUE(link.SubscribeContracts({"SP a&b"}, 18));
    EXPECT_EQ(server.Next(), Subscription(620001, loginName, 18, kOneCombination));

    EXPECT_TRUE(link.QueryQuoteSnapshots({"a1105", "b1109"}));
    EXPECT_EQ(server.Next(), Snapshot(620200, kSnapshotsOfTwo));

    EXPECT_TRUE(link.QueryArbitQuoteSnapshots({"a1105&a1109"}));
    EXPECT_EQ(server.Next(), Snapshot(620201, kArbitSnapshot));
}

TEST_F(QuoteSenders, NothingLeavesForEmptyInputUnknownTypesOrADownLink) {
    EXPECT_FALSE(link.SubscribeContracts({}, 16));
    EXPECT_FALSE(link.UnsubscribeContract("", 16));
    EXPECT_FALSE(link.QueryQuoteSnapshots({}));
    EXPECT_FALSE(link.QueryArbitQuoteSnapshots({}));
    // Types 16 and 18 are accepted elsewhere in these tests; 17 is refused before anything is
    // sent.
    EXPECT_FALSE(link.SubscribeContracts({"a1105"}, 17));
    // The connection itself stays open; the host's answer alone is enough to hold a request back,
    // and setting it to true again lets the next one through.
    host.pushUp = false;
    EXPECT_FALSE(link.SubscribeContract("a1105", 16));
    EXPECT_FALSE(link.QueryQuoteSnapshots({"a1105"}));
    host.pushUp = true;
    // The link carries messages in order, so the first one to arrive is this one.
    EXPECT_TRUE(link.SubscribeContract("*", 18));
    EXPECT_EQ(server.Next(), Subscription(620001, loginName, 18, kAllCombinations));
}

// Here the push link was never configured or created, so the senders must report failure instead
// of using a missing connection.
TEST(QuoteSendersWithoutLink, SendNothing) {
    FakeCommHost host;
    TFuturesZ4Comm link(LinkSide::Of(host));
    EXPECT_FALSE(link.SubscribeContracts({"a1105"}, 16));
    EXPECT_FALSE(link.QueryQuoteSnapshots({"a1105"}));
}

} // namespace
