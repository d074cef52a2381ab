/*
 * Runs a TFuturesZ4Comm against a TestPeer on the local machine and checks both ends of an
 * exchange: what the peer recorded and what came back. The fixture starts the peer, points the
 * host at its port, opens the link and waits until it is ready before a test body runs.
 * Synchronous calls hand their answer back as a return value. The answer to an asynchronous one
 * arrives on the kit's thread, so the receiver stores it under a mutex and signals the waiting
 * test.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "EsbTags.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "IReceiveRouting.h"
#include "LinkEndpoint.h"
#include "StandIn.h"
#include "TFuturesZ4Comm.h"
#include "TestPeer.h"
#include "TradeLinkSteps.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

// The requests the condition-order libraries build, sent through the trade link to the
// test peer: the condition marker goes out and comes back, the synchronous ones give
// their answer to the caller.
namespace {

using namespace std::chrono_literals;

// Takes what the kit's thread routes to the client condition library.
class ConditionReceiver : public IReceiveRouting, public IReceiveForwarding, public IPushTargets {
public:
    // With this one flag set and the others left at their defaults, the answer to a marked request
    // is expected in ForwardToClientCondition.
    ReceiveModes Modes() const override {
        ReceiveModes modes;
        modes.clientConditionBound = true;
        return modes;
    }
    int FundAccountNumber() const override { return 80001; }
    // The empty overrides swallow what they get: an answer routed to one of them would leave
    // messages short, and the test would see WaitFor give up.
    void CheckServerLog(const std::string&, int, int) override {}
    void ForwardToEntrustPlugin(const void*, int, int, int) override {}
    // Copies by length, not up to a zero byte, because a packed message may hold zero bytes; the
    // copy also stays valid once the kit takes its buffer back.
    void ForwardToClientCondition(const void* data, int length, int kind) override {
        std::lock_guard lock(lock_);
        messages.emplace_back(std::string(static_cast<const char*>(data), length), kind);
        arrived_.notify_all();
    }
    void ServerConditionAnswer(const void*, int, int, int) override {}
    void SendToOutside(OutsideLibrary, const void*, int, int, int) override {}
    void QueryFund() override {}
    void EnqueueQuote(const void*, int, QueueKind) override {}
    void EnqueueBack(const void*, int, QueueKind) override {}
    void AppendSystemMessage(const QString&) override {}

    // The predicate is tested under the lock before sleeping, so a message that arrived before the
    // call still counts. Gives false if fewer than count messages are there after 10 seconds.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(lock_);
        return arrived_.wait_for(lock, 10s, [&] { return messages.size() >= count; });
    }

    std::vector<std::pair<std::string, int>> messages; // guarded by lock_

private:
    std::mutex lock_;
    std::condition_variable arrived_;
};

class OutsideRequestHost : public FakeCommHost {
public:
    ReceivingSide Receivers() override { return ReceivingSide::Of(receiver); }
    ConditionReceiver receiver;
};

// Looks at the first row only. A missing field reads as an empty string, so comparing it with an
// expected value fails instead of throwing.
std::string Field(const std::string& body, const char* name) {
    const auto row = StandIn::FirstRow(body);
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

class OutsideLibraryRequests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
        ASSERT_TRUE(peer->Start());
        host.SetOperatorText(OperatorField::TradeServer, "127.0.0.1");
        host.SetOperatorText(OperatorField::FundAccount, "80001");
        // The port is known only from the started peer, and it must be in the host before the link
        // is opened below.
        host.tradePort = peer->TradePort();
        trade = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        host.tradeLink = trade.get();
        ASSERT_EQ(OpenTradeLink(*trade, host, host), 0);
        ASSERT_TRUE(WaitTradeLinkReady(*trade));
    }
    void TearDown() override {
        // Tears down in the reverse order of SetUp: the host drops its borrowed pointer before the
        // link is destroyed, and the link goes while the peer is still running.
        host.tradeLink = nullptr;
        trade.reset();
        peer->Stop();
    }

    // Filters a copy of the peer's record by function number, so the other traffic of the session
    // does not disturb the counts in the tests.
    std::vector<TestPeer::Request> Received(int functionNo) const {
        std::vector<TestPeer::Request> found;
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == functionNo)
                found.push_back(request);
        return found;
    }

    OutsideRequestHost host;
    // Members are destroyed last to first: the link, then the peer, then the host the link was
    // built from.
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<TFuturesZ4Comm> trade;
};

TEST_F(OutsideLibraryRequests, ConditionRequestWaitsForItsAnswerWithTheMarker) {
    const auto packer = StandIn::PackerOf({{"fund_account", "80001"},
                                           {"password", "111111"},
                                           {"contract_code", "m2501"},
                                           {"entrust_bs", "1"},
                                           {"futures_direction", "1"},
                                           {"condition_type", "1"},
                                           {"trigger_price", "3200"},
                                           {"futu_entrust_price", "3200"},
                                           {"entrust_amount", "1"}});
    const int length = static_cast<int>(packer->GetLength());

    // A trade side that is down and a length of zero both give no answer, and the empty record of
    // 1090 shows that they are turned away before anything is sent.
    host.tradeUp = false;
    EXPECT_FALSE(trade->ForwardConditionRequest(packer->GetBuffer(), length, 1090));
    host.tradeUp = true;
    EXPECT_FALSE(trade->ForwardConditionRequest(packer->GetBuffer(), 0, 1090));
    EXPECT_TRUE(Received(1090).empty());

    const auto answer = trade->ForwardConditionRequest(packer->GetBuffer(), length, 1090);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->functionNo, 1090);
    EXPECT_EQ(answer->returnCode, 0);
    EXPECT_EQ(Field(answer->body, "condition_sys_no"), "1");
    ASSERT_EQ(Received(1090).size(), 1u);
    EXPECT_EQ(Received(1090)[0].marker, TFuturesZ4Comm::ConditionMarker);
    EXPECT_EQ(Received(1090)[0].fields.at("trigger_price"), "3200");

    // A business refusal reaches the library; a refusal of the middleware does not.
    const auto bad = StandIn::PackerOf({{"fund_account", "80001"}, {"contract_code", "m2501"}});
    // This request lacks the password, direction, price and lots. The peer's refusal still counts
    // as an answer: the caller gets the code and the error row, and the host shows no message.
    const auto refused =
        trade->ForwardConditionRequest(bad->GetBuffer(), static_cast<int>(bad->GetLength()), 1090);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->returnCode, TestPeer::BusinessRefusal);
    EXPECT_EQ(Field(refused->body, "error_no"), "-310");
    EXPECT_TRUE(host.returnMessages.empty());
    TestPeer::Reaction notForwarded;
    notForwarded.returnCode = 1;
    // The set reaction replaces the peer's own handling of 1090, so the same packet that succeeded
    // above now comes back with code 1: no answer for the caller, one message for the host.
    peer->SetReaction(1090, notForwarded);
    EXPECT_FALSE(trade->ForwardConditionRequest(packer->GetBuffer(), length, 1090));
    ASSERT_EQ(host.returnMessages.size(), 1u);
    EXPECT_EQ(host.returnMessages[0], std::make_pair(0, QStringLiteral("请求不能成功转发！")));
}

TEST_F(OutsideLibraryRequests, PackedRequestsWithAndWithoutWaiting) {
    const auto list = StandIn::PackerOf({{"fund_account", "80001"}, {"password", "111111"}});
    const auto answer = trade->SendPackedRequestWait(*list, 1092);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->returnCode, 0);
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    // Here the answer is the whole message, not just its body as for 1090, so it has to be loaded
    // again before the function number can be read.
    ASSERT_EQ(message->LoadPacket(answer->message.data(), static_cast<int>(answer->message.size())),
              0);
    EXPECT_EQ(message->ItemByTag(EsbTags::FunctionNo)->ItemInt(0), 1092);
    ASSERT_EQ(Received(1092).size(), 1u);
    EXPECT_TRUE(Received(1092)[0].markerText.empty());

    // Asynchronous: the answer comes back through the link's events to the client
    // condition library, as the whole message.
    const auto order = StandIn::PackerOf({{"fund_account", "80001"},
                                          {"password", "111111"},
                                          {"contract_code", "m2501"},
                                          {"entrust_bs", "1"},
                                          {"futures_direction", "1"},
                                          {"futu_entrust_price", "3000"},
                                          {"entrust_amount", "1"}});
    // The return value only tells that the request was sent. Its answer must be waited for before
    // messages is read.
    ASSERT_TRUE(trade->SendPackedRequest(*order, 1004));
    ASSERT_TRUE(host.receiver.WaitFor(1));
    ASSERT_EQ(Received(1004).size(), 1u);
    EXPECT_EQ(Received(1004)[0].marker, TFuturesZ4Comm::ConditionMarker);
    const auto [bytes, kind] = host.receiver.messages[0];
    EXPECT_EQ(kind, 4);
    const auto routed = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    ASSERT_EQ(routed->LoadPacket(bytes.data(), static_cast<int>(bytes.size())), 0);
    EXPECT_EQ(routed->ItemByTag(EsbTags::FunctionNo)->ItemInt(0), 1004);
    EXPECT_EQ(routed->ItemByTag(EsbTags::Marker)->ItemInt(0), TFuturesZ4Comm::ConditionMarker);
}

} // namespace
