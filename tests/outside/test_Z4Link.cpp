/*
 * Runs a client connection against a real server over loopback and checks what a program sees of
 * it: answers, pushes, link events and closing. Answers to waited requests are fetched with
 * ReceivePacket, while asynchronous answers and pushes go to the registered callback on the kit's
 * own thread. Tests therefore wait for events with a deadline before they look at what was
 * recorded. Several replace the server's echo handler to delay or withhold answers, and timing
 * tests choose their intervals so that the wrong mechanism would miss the deadline.
 */
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "Z4Server.h"
#include "Z4TestSupport.h"

namespace {

// Gives each test its own echoing server and event recorder. Connections are locals of the test
// bodies, so they are gone before the recorder they report to is destroyed.
class Z4LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        ASSERT_EQ(server.start(), 0);
    }
    Z4Ptr<IConnectionInterface> openConnection(const std::string& heartbeat = "30") {
        auto config = loopbackConfig(server.port(), "10001_H_77", heartbeat);
        auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        // The callback is registered before the link opens, so that the first established event
        // cannot be missed. EXPECT is used because ASSERT needs a function returning void.
        EXPECT_EQ(connection->RegisterCallback(&events), 0);
        EXPECT_EQ(connection->OpenLink(5000), 0);
        return connection;
    }
    // Sends a waited request and fetches its answer by handle. On failure the result is an empty
    // string, and rc, when given, receives the code that tells why.
    std::string syncRequest(IConnectionInterface& connection, const std::string& body,
                            int* rc = nullptr, int timeoutMs = 5000) {
        const std::string request = requestBytes(1500, body);
        const int handle = connection.SendPacket(request.data(), static_cast<int>(request.size()),
                                                 Z4_SEND_WAIT_ANSWER);
        EXPECT_GT(handle, 0);
        void* buffer = nullptr;
        int length = 0;
        const int result = connection.ReceivePacket(handle, &buffer, &length, timeoutMs, 0);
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
    // Handlers run on a thread of the kit, so a program must guard what they share with its own
    // threads.
    EXPECT_NE(events.eventThread(), std::this_thread::get_id());
    ASSERT_EQ(server.links().size(), 1u);
    EXPECT_EQ(server.linkInfo(server.links()[0])->loginName, "10001_H_77");
}

TEST_F(Z4LinkTest, SynchronousRequestGetsItsOwnAnswer) {
    auto connection = openConnection();
    EXPECT_EQ(syncRequest(*connection, "first"), "re:first");
    EXPECT_EQ(syncRequest(*connection, "second"), "re:second");
    // Answers fetched by handle must not be reported to the callback as well.
    EXPECT_TRUE(events.packets().empty());
}

TEST_F(Z4LinkTest, AsynchronousAnswerArrivesWithTheRequestHandle) {
    auto connection = openConnection();
    const std::string request = requestBytes(1504, "async");
    const int handle =
        connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(events.waitPackets(1));
    const auto packets = events.packets();
    // The handle is what lets a program match an asynchronous answer to its request.
    EXPECT_EQ(packets[0].handle, handle);
    EXPECT_EQ(bodyOf(packets[0].bytes.data(), static_cast<int>(packets[0].bytes.size())),
              "re:async");
    EXPECT_NE(packets[0].thread, std::this_thread::get_id());
}

TEST_F(Z4LinkTest, PushArrivesWithHandleZero) {
    auto connection = openConnection();
    ASSERT_EQ(server.links().size(), 1u);
    const std::string push = requestBytes(620003, "quote");
    ASSERT_TRUE(server.push(server.links()[0], push));
    ASSERT_TRUE(events.waitPackets(1));
    // Handle 0 marks a packet nobody asked for; handles of requests are above zero.
    EXPECT_EQ(events.packets()[0].handle, 0);
    EXPECT_EQ(events.packets()[0].bytes, push);
}

// A push the server sends the moment the link is up can reach the client in the
// same read as the handshake's answer; it must not wait for the next bytes.
TEST(Z4LinkStart, PushSentAtLinkUpArrivesWithoutFurtherTraffic) {
    Z4Server pushingServer;
    const std::string push = requestBytes(620003, "at once");
    // Pushing from inside the link-up handler places the packet as close behind the
    // acknowledgement as the server can.
    pushingServer.setLinkUpHandler([&](Z4LinkId link) { pushingServer.push(link, push); });
    ASSERT_EQ(pushingServer.start(), 0);
    RecordingEvents events;
    auto config = loopbackConfig(pushingServer.port(), "10001_H_77", "30");
    auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    ASSERT_EQ(connection->RegisterCallback(&events), 0);
    ASSERT_EQ(connection->OpenLink(5000), 0);
    // The heartbeat is set to 30 s, so no other traffic is due soon that could carry a stuck push
    // along.
    ASSERT_TRUE(events.waitPackets(1));
    EXPECT_EQ(events.packets()[0].bytes, push);
    // The order matters: the connection goes first, then the server stops while push, which its
    // handler refers to, is still alive. Locals are destroyed in reverse, so push would otherwise
    // go before the server.
    connection.reset();
    pushingServer.stop();
}

// Requests sent in a burst wait for the link's thread to write them together; closing
// the link right after the burst still delivers every one of them, in order.
TEST(Z4LinkBurst, RequestsOfABurstAllLeaveEvenWhenTheLinkClosesAtOnce) {
    Z4Server sink;
    std::mutex bodiesLock;
    std::condition_variable bodiesGrew;
    std::vector<std::string> bodies;
    // This server records requests and answers none. The handler runs on a server thread, so the
    // list is shared under the lock.
    sink.setMessageHandler([&](Z4LinkId, uint32_t, std::string_view packet) {
        std::lock_guard lock(bodiesLock);
        bodies.push_back(bodyOf(packet.data(), static_cast<int>(packet.size())));
        bodiesGrew.notify_all();
    });
    ASSERT_EQ(sink.start(), 0);
    RecordingEvents events;
    auto config = loopbackConfig(sink.port(), "10001_H_77", "30");
    auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    ASSERT_EQ(connection->RegisterCallback(&events), 0);
    ASSERT_EQ(connection->OpenLink(5000), 0);
    constexpr int kBurst = 200;
    std::vector<std::string> sent;
    for (int i = 0; i < kBurst; ++i) {
        sent.push_back("burst " + std::to_string(i));
        const std::string request = requestBytes(1528, sent.back());
        ASSERT_GT(
            connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC),
            0);
    }
    // Closing follows the last send directly, with requests possibly still queued; they must be
    // written before the link goes down.
    EXPECT_EQ(connection->CloseLink(), 0);
    std::unique_lock lock(bodiesLock);
    // CloseLink returning does not mean that the server has handled everything, so the test waits
    // for the full count. After ten seconds it goes on, and the comparison shows what is missing.
    bodiesGrew.wait_for(lock, std::chrono::seconds(10),
                        [&] { return bodies.size() >= sent.size(); });
    // Comparing whole lists catches a lost, doubled or swapped request alike.
    EXPECT_EQ(bodies, sent);
}

// Packets that come in one read reach the events in their order, and those
// read just before the server closes the link come before LinkClosed.
TEST_F(Z4LinkTest, BurstBeforeADropArrivesInOrderBeforeTheClose) {
    auto connection = openConnection();
    ASSERT_EQ(server.links().size(), 1u);
    const Z4LinkId link = server.links()[0];
    constexpr int kBurst = 300;
    // Each body is its own sequence number, which makes order and gaps visible at the other end.
    for (int i = 0; i < kBurst; ++i)
        ASSERT_TRUE(server.push(link, requestBytes(620003, std::to_string(i))));
    // The server may still hold part of the burst when it drops the link; what the
    // client did receive must all come, in order, before the close.
    ASSERT_TRUE(events.waitPackets(1));
    ASSERT_TRUE(server.dropLink(link));
    ASSERT_TRUE(events.waitClosed(1));
    const auto packets = events.packets();
    // The recorder notes how many packets it had when the close came. A packet delivered after it
    // would make the total larger than that.
    EXPECT_EQ(events.packetsAtClose(), packets.size());
    ASSERT_LE(packets.size(), static_cast<size_t>(kBurst));
    // What arrived must be an unbroken start of the burst: if 120 packets came, they are 0 to 119.
    for (size_t i = 0; i < packets.size(); ++i)
        EXPECT_EQ(bodyOf(packets[i].bytes.data(), static_cast<int>(packets[i].bytes.size())),
                  std::to_string(i));
}

// Pushes that come one by one, as a market's quotes do, are handed over in batches;
// each still arrives, in its place around an answer, and the last of a stream does
// not wait for further traffic.
TEST_F(Z4LinkTest, StreamOfPushesArrivesWholeAndInOrderAroundAnAnswer) {
    auto connection = openConnection();
    ASSERT_EQ(server.links().size(), 1u);
    const Z4LinkId link = server.links()[0];
    constexpr int kStream = 40;
    // The pause of 200 microseconds spreads 40 pushes over at least 8 ms, so they reach the client
    // as a stream and not as one block.
    const auto pushStream = [&](const std::string& prefix) {
        for (int i = 0; i < kStream; ++i) {
            ASSERT_TRUE(server.push(link, requestBytes(620003, prefix + std::to_string(i))));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    pushStream("p");
    const std::string request = requestBytes(1504, "between");
    const int handle =
        connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC);
    ASSERT_GT(handle, 0);
    // Waiting for the 40 pushes and the answer before the second stream starts fixes the answer's
    // place between the two.
    ASSERT_TRUE(events.waitPackets(kStream + 1));
    pushStream("q");
    ASSERT_TRUE(events.waitPackets(2 * kStream + 1));

    std::vector<std::string> expected;
    for (int i = 0; i < kStream; ++i)
        expected.push_back("p" + std::to_string(i));
    expected.push_back("re:between");
    for (int i = 0; i < kStream; ++i)
        expected.push_back("q" + std::to_string(i));
    std::vector<std::string> bodies;
    for (const auto& packet : events.packets()) {
        bodies.push_back(bodyOf(packet.bytes.data(), static_cast<int>(packet.bytes.size())));
        // The answer carries its request's handle even when it is handed over together with
        // pushes, which keep 0.
        EXPECT_EQ(packet.handle, bodies.back() == "re:between" ? handle : 0) << bodies.back();
    }
    EXPECT_EQ(bodies, expected);
}

// A market's stream of pushes is handed to the event thread in batches no oftener than
// the screen shows them, a frame apart: the kit's threads wake about once a frame.
TEST_F(Z4LinkTest, AStreamOfPushesIsHandedOverAboutOnceAFrame) {
    auto connection = openConnection();
    ASSERT_EQ(server.links().size(), 1u);
    const Z4LinkId link = server.links()[0];
    constexpr int kStream = 320;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStream; ++i) {
        ASSERT_TRUE(server.push(link, requestBytes(620003, "p" + std::to_string(i))));
        // Sleeping until a point counted from the start keeps delays from adding up: push i leaves
        // about i ms after the first, and the stream lasts about 320 ms.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(i + 1));
    }
    ASSERT_TRUE(events.waitPackets(kStream));
    const auto packets = events.packets();
    // The time between first and last arrival, in frames of 16 ms. A span of 320 ms gives 20
    // frames, which allows 20 * 1.5 + 2 = 32 batches.
    const double frames =
        std::chrono::duration<double, std::milli>(packets.back().at - packets.front().at).count() /
        16.0;
    // A batch arrives back to back; the next one a pause later. A loaded machine may stall
    // the event thread inside a batch and split it in two here: the bound leaves room for
    // that. A wake-up a message would make one long batch.
    int batches = 1;
    // A gap of 8 ms, half a frame, or more starts a new batch; the comparison adds 1 when true and
    // 0 otherwise.
    for (size_t i = 1; i < packets.size(); ++i)
        batches += packets[i].at - packets[i - 1].at >= std::chrono::milliseconds(8);
    EXPECT_LE(batches, frames * 1.5 + 2) << "over " << frames << " frames";
    // With one wake-up per message, packets would come 1 ms apart and no gap would reach 8 ms,
    // leaving a single batch.
    EXPECT_GT(batches, 1);
}

TEST_F(Z4LinkTest, ConcurrentSendersEachGetTheirAnswers) {
    auto connection = openConnection();
    std::atomic<int> wrong{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        // Bodies such as 2/17 are unique, so an answer handed to the wrong waiter is noticed.
        senders.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string body = std::to_string(t) + "/" + std::to_string(i);
                // Mismatches are counted in an atomic and judged once after the join, which gives
                // one result for all 800 requests.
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
    // The flag must already be clear by the time the close has been reported.
    EXPECT_FALSE(connection->StatusFlags() & Z4_STATUS_USABLE);
    const std::string request = requestBytes(1500, "x");
    EXPECT_LE(
        connection->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC), 0);

    // The same connection object opens again after a drop; it keeps its settings and its callback.
    ASSERT_EQ(connection->OpenLink(5000), 0);
    EXPECT_TRUE(connection->StatusFlags() & Z4_STATUS_USABLE);
    // The recorder counts over its whole life, so the reopened link brings the second established
    // event.
    ASSERT_TRUE(events.waitEstablished(2));
    EXPECT_EQ(syncRequest(*connection, "again"), "re:again");
}

TEST_F(Z4LinkTest, LateAnswerAfterTheWaiterGaveUpIsDropped) {
    // The first request is answered 400 ms late; everything else at once.
    std::atomic<int> seen{0};
    // Replaces the echo handler: answers now return the packet unchanged, without the re: prefix.
    // The counter is raised on every request, and just the first one sees 0 and gets the delay.
    server.setMessageHandler([&](Z4LinkId link, uint32_t handle, std::string_view packet) {
        const auto delay = std::chrono::milliseconds(seen++ == 0 ? 400 : 0);
        server.answer(link, handle, std::string(packet), delay);
    });
    auto connection = openConnection();
    const std::string late = requestBytes(200, "late");
    const int handle =
        connection->SendPacket(late.data(), static_cast<int>(late.size()), Z4_SEND_WAIT_ANSWER);
    ASSERT_GT(handle, 0);
    void* buffer = nullptr;
    int length = 0;
    // The wait ends after 100 ms, well before the answer is due at 400 ms, and leaves the buffer
    // pointer null.
    EXPECT_EQ(connection->ReceivePacket(handle, &buffer, &length, 100, 0), Z4_ERR_RECEIVE_TIMEOUT);
    EXPECT_EQ(buffer, nullptr);
    // Sleeps past the moment the late answer comes in, so that the checks below look at a link
    // that has already dealt with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    // The late answer reached nobody: not the events, not the next waiter, not its old handle.
    const std::string next = requestBytes(200, "next");
    const int nextHandle =
        connection->SendPacket(next.data(), static_cast<int>(next.size()), Z4_SEND_WAIT_ANSWER);
    ASSERT_EQ(connection->ReceivePacket(nextHandle, &buffer, &length, 5000, 0), 0);
    EXPECT_EQ(bodyOf(buffer, length), "next");
    // Giving up ends the handle's life: asking again reports an unknown handle, not another
    // timeout.
    EXPECT_EQ(connection->ReceivePacket(handle, &buffer, &length, 0, 0), Z4_ERR_UNKNOWN_HANDLE);
    EXPECT_TRUE(events.packets().empty());
}

// An answer the server's handler puts off goes out when it is due, not with the next
// heartbeat half a minute later, though nothing else comes in to wake the link meanwhile.
TEST_F(Z4LinkTest, AnswerPutOffByTheHandlerLeavesWhenDue) {
    server.setMessageHandler([&](Z4LinkId link, uint32_t handle, std::string_view packet) {
        server.answer(link, handle, std::string(packet), std::chrono::milliseconds(300));
    });
    auto connection = openConnection();
    const std::string request = requestBytes(200, "put off");
    const int handle = connection->SendPacket(request.data(), static_cast<int>(request.size()),
                                              Z4_SEND_WAIT_ANSWER);
    ASSERT_GT(handle, 0);
    void* buffer = nullptr;
    int length = 0;
    // The limit of 10 s lies well below the 30 s heartbeat, so an answer that left with the
    // heartbeat would fail here.
    ASSERT_EQ(connection->ReceivePacket(handle, &buffer, &length, 10000, 0), 0);
    EXPECT_EQ(bodyOf(buffer, length), "put off");
}

TEST_F(Z4LinkTest, WaitedAnswerIsKeptUntilFetched) {
    auto connection = openConnection();
    const std::string waited = requestBytes(1056, "kept");
    const int waitedHandle =
        connection->SendPacket(waited.data(), static_cast<int>(waited.size()), Z4_SEND_WAIT_ANSWER);
    // Answers come in request order, so once the later asynchronous one is in, the first is too.
    const std::string async = requestBytes(1504, "after");
    connection->SendPacket(async.data(), static_cast<int>(async.size()), Z4_SEND_ASYNC);
    ASSERT_TRUE(events.waitPackets(1));
    void* buffer = nullptr;
    int length = 0;
    // With a timeout of 0 the call cannot wait, so it succeeds just because the answer was stored
    // when it came in.
    ASSERT_EQ(connection->ReceivePacket(waitedHandle, &buffer, &length, 0, 0), 0);
    EXPECT_EQ(bodyOf(buffer, length), "re:kept");
    // The one recorded packet is the asynchronous answer; the kept one was not reported to the
    // callback.
    EXPECT_EQ(events.packets().size(), 1u);
}

TEST_F(Z4LinkTest, ReceivePacketKnowsOnlyWaitedHandles) {
    auto connection = openConnection();
    const std::string async = requestBytes(1504, "a");
    const int asyncHandle =
        connection->SendPacket(async.data(), static_cast<int>(async.size()), Z4_SEND_ASYNC);
    ASSERT_GT(asyncHandle, 0);
    void* buffer = nullptr;
    int length = 0;
    // Answers to asynchronous requests belong to the callback, so their handles cannot be waited
    // for. The error comes whether or not the answer is already in.
    EXPECT_EQ(connection->ReceivePacket(asyncHandle, &buffer, &length, 50, 0),
              Z4_ERR_UNKNOWN_HANDLE);
    EXPECT_EQ(connection->ReceivePacket(123456, &buffer, &length, 50, 0), Z4_ERR_UNKNOWN_HANDLE);
    // This handle is unknown as well, so the result shows that arguments are checked before the
    // handle is looked up.
    EXPECT_EQ(connection->ReceivePacket(asyncHandle, nullptr, &length, 50, 0),
              Z4_ERR_INVALID_ARGUMENT);
    // The failed calls must not have swallowed the answer: it still reaches the callback.
    ASSERT_TRUE(events.waitPackets(1));
    EXPECT_EQ(events.packets()[0].handle, asyncHandle);
}

TEST_F(Z4LinkTest, DroppedLinkWakesTheWaiter) {
    // The server takes requests and stays silent, so the drop is what ends the wait.
    server.setMessageHandler([](Z4LinkId, uint32_t, std::string_view) {});
    auto connection = openConnection();
    const std::string request = requestBytes(200, "never answered");
    const int handle = connection->SendPacket(request.data(), static_cast<int>(request.size()),
                                              Z4_SEND_WAIT_ANSWER);
    auto dropper = std::async(std::launch::async, [&] {
        // The delay gives the main thread time to enter ReceivePacket before the link goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.dropLink(server.links().at(0));
    });
    void* buffer = nullptr;
    int length = 0;
    // The 20 s limit is far beyond the drop, so the result tells a woken waiter from one that ran
    // out of time.
    EXPECT_EQ(connection->ReceivePacket(handle, &buffer, &length, 20000, 0), Z4_ERR_LINK_DOWN);
    dropper.get();
    EXPECT_TRUE(events.waitClosed(1));
}

TEST_F(Z4LinkTest, CloseLinkReportsClosedOnceAndTheLinkOpensAgain) {
    auto connection = openConnection();
    ASSERT_TRUE(events.waitEstablished(1));
    EXPECT_EQ(connection->CloseLink(), 0);
    EXPECT_FALSE(connection->StatusFlags() & Z4_STATUS_USABLE);
    // Closing a closed link succeeds and must not produce another event.
    EXPECT_EQ(connection->CloseLink(), 0);
    ASSERT_TRUE(events.waitClosed(1));
    ASSERT_EQ(connection->OpenLink(5000), 0);
    ASSERT_TRUE(events.waitEstablished(2));
    EXPECT_EQ(syncRequest(*connection, "reopened"), "re:reopened");
    // Leaves time for a stray second close event to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(events.closed(), 1);
}

TEST_F(Z4LinkTest, LargeMessagesCrossWhole) {
    auto connection = openConnection();
    // Three MiB cannot cross in one socket read, so the message has to be put together from many
    // pieces on both sides.
    std::string body(3 * 1024 * 1024, '\0');
    // The term i * 7 alone repeats after 256 bytes; adding i / 251 shifts the pattern, so a block
    // that is lost or misplaced shows. At i = 251 the sum is 1758, stored as byte value 222.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    // Wholeness, not speed: a sanitizer build on a busy machine takes seconds.
    int rc = -1;
    const std::string answer = syncRequest(*connection, body, &rc, 60000);
    EXPECT_EQ(rc, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not megabytes of
    // content.
    EXPECT_TRUE(answer == "re:" + body) << "an answer of " << answer.size() << " bytes";
}

TEST_F(Z4LinkTest, SlowEventHandlerDoesNotHoldSynchronousAnswers) {
    // The event thread is stuck in the program's handler (waiting for the UI
    // thread, say); the kit still delivers answers to waiting senders.
    class BlockedEvents final : public IConnectionEvents {
    public:
        void LinkEstablished(IConnectionInterface*) override {}
        void LinkClosed(IConnectionInterface*) override {}
        void PacketArrived(IConnectionInterface*, int, const void*, int) override {
            // A promise can be set once, which holds here because the single push is the one
            // packet that goes to this callback.
            entered.set_value();
            released.wait();
        }
        std::promise<void> entered;
        std::shared_future<void> released;
    } blocked;
    std::promise<void> release;
    blocked.released = release.get_future().share();

    auto config = loopbackConfig(server.port());
    auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    connection->RegisterCallback(&blocked);
    ASSERT_EQ(connection->OpenLink(5000), 0);
    ASSERT_TRUE(server.push(server.links().at(0), requestBytes(620003, "push")));
    // The request below must start when the handler is known to be stuck, otherwise it could be
    // answered before the block begins.
    blocked.entered.get_future().wait();
    int rc = -1;
    EXPECT_EQ(syncRequest(*connection, "while blocked", &rc), "re:while blocked");
    EXPECT_EQ(rc, 0);
    // The handler has to be let go before the connection leaves scope, as nothing would release it
    // afterwards.
    release.set_value();
}

TEST_F(Z4LinkTest, ReleasedConnectionSendsNoMoreEvents) {
    class CountingEvents final : public IConnectionEvents {
    public:
        void LinkEstablished(IConnectionInterface*) override {}
        void LinkClosed(IConnectionInterface*) override { ++calls; }
        void PacketArrived(IConnectionInterface*, int, const void*, int) override {
            ++calls;
            // At 5 ms a packet, 200 pushes need at least a second, so the release below falls in
            // the middle of the backlog.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::atomic<int> calls{0};
    };
    // Declared before the connection so that the callback object outlives it on every way out of
    // the test.
    auto counting = std::make_unique<CountingEvents>();
    auto config = loopbackConfig(server.port());
    auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    connection->RegisterCallback(counting.get());
    ASSERT_EQ(connection->OpenLink(5000), 0);
    const Z4LinkId link = server.links().at(0);
    for (int i = 0; i < 200; ++i)
        server.push(link, requestBytes(620003, "q"));
    // Waits until delivery has begun; releasing earlier would not test a connection with events
    // under way.
    while (counting->calls == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    connection.reset();
    // Read after the release has returned. From here on the count must stand still, even though
    // many pushes were still to come.
    const int atRelease = counting->calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(counting->calls, atRelease);
    // Fewer than 200 calls show that the rest was discarded and not worked off before the release
    // returned.
    EXPECT_LT(atRelease, 200);
}

TEST_F(Z4LinkTest, SilentServerIsDeclaredClosedWhileHeartbeatsKeepAnIdleLinkUp) {
    // A heartbeat interval of 1 s keeps the test short; the idle and silent phases are measured
    // against it.
    auto connection = openConnection("1");
    ASSERT_TRUE(events.waitEstablished(1));
    // Idle for more than three heartbeat intervals: heartbeats keep it up.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_TRUE(connection->StatusFlags() & Z4_STATUS_USABLE);
    EXPECT_EQ(events.closed(), 0);

    // The connection stays open and merely falls silent, so the client has to find out by missing
    // heartbeats and not by a closed socket.
    ASSERT_TRUE(server.setHeartbeatsPaused(server.links().at(0), true));
    ASSERT_TRUE(events.waitClosed(1, std::chrono::seconds(10)));
    EXPECT_FALSE(connection->StatusFlags() & Z4_STATUS_USABLE);
}

TEST_F(Z4LinkTest, ServerDeclaresSilentClientClosed) {
    std::promise<Z4LinkId> closed;
    server.setLinkClosedHandler([&](Z4LinkId link) { closed.set_value(link); });
    RawPeer client = RawPeer::connectTo(server.port());
    const std::string challenge = client.receiveFrame();
    // A 12-byte header and 33 bytes of payload: the version byte and the 32-byte nonce.
    ASSERT_EQ(challenge.size(), 12u + 33u);
    // Hello: version 1, heartbeat 1 s, login name, empty safe level, no proof; then silence.
    const std::string hello = std::string{1, 1, 0, 4, 0} + "mute" + std::string{0, 0, 0};
    ASSERT_TRUE(client.send(rawFrame(0x02, 0, hello)));
    // The acknowledgement is a bare header; from here the server expects heartbeats, which this
    // raw peer does not send.
    EXPECT_EQ(client.receiveFrame(), rawFrame(0x03, 0, ""));
    ASSERT_EQ(server.links().size(), 1u);
    // The id is kept now because the list is empty once the link has been closed.
    const Z4LinkId link = server.links()[0];
    auto closedLink = closed.get_future();
    // The client asked for a heartbeat of 1 s, so its silence must be noticed well within ten.
    ASSERT_EQ(closedLink.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(closedLink.get(), link);
    EXPECT_TRUE(server.links().empty());
}

} // namespace
