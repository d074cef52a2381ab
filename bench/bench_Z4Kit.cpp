// Round trips and throughput of the middleware kit against a loopback server,
// each beside a plain TCP baseline of the same message size.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "Z4Server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A request as the program sends one: function 1508 with a 200-byte body.
std::string requestPacket() {
    auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    msg->PrepareRequest(Z4_PACKET_REQUEST, 1508);
    const std::string body(200, 'b');
    msg->ItemByTag(8)->SetItemRaw(body.data(), static_cast<int>(body.size()));
    int length = 0;
    const void* bytes = msg->PacketBytes(&length);
    // The packet is copied into the string, so what callers hold no longer depends on the local
    // msg or on the pointer PacketBytes returned.
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(length));
}

// The server reads each request and answers it with return code 0.
void answerEverything(Z4Server& server) {
    server.setMessageHandler([&server](Z4LinkId link, uint32_t handle, std::string_view packet) {
        // Each thread that runs the handler keeps one message and reuses it for every packet, so
        // no message is created per request. The handler holds server by reference and must not
        // run after it is gone.
        thread_local Z4Ptr<IESBMessage> msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        msg->LoadPacket(packet.data(), static_cast<int>(packet.size()));
        // The loaded request itself becomes the answer, so the order matters: load, turn around,
        // set the return code, and only then take the bytes.
        msg->TurnIntoAnswer();
        msg->ItemByTag(7)->SetItemInt(0, 0);
        int length = 0;
        const void* bytes = msg->PacketBytes(&length);
        server.answer(
            link, handle,
            std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(length)));
    });
}

// Counts answers as they arrive. The asynchronous benchmark compares this count with its own count
// of sent requests, both to limit what is outstanding and to know when a batch is complete.
class CountingEvents final : public IConnectionEvents {
public:
    void LinkEstablished(IConnectionInterface*) override {}
    void LinkClosed(IConnectionInterface*) override {}
    void PacketArrived(IConnectionInterface*, int, const void* buffer, int length) override {
        thread_local Z4Ptr<IESBMessage> msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        msg->LoadPacket(buffer, length);
        // DoNotOptimize keeps the read of the return code, so decoding each answer stays part of
        // the measured work.
        benchmark::DoNotOptimize(msg->ItemByTag(7)->ItemInt(0));
        // The increment comes before the notify, so a woken waiter finds the new value. One
        // notification is enough because only the benchmark thread waits on the counter.
        received.fetch_add(1, std::memory_order_release);
        received.notify_one();
    }
    std::atomic<int64_t> received{0};
};

// A server and one connection to it in the same process. Members are destroyed in reverse order,
// so connection gives up its reference while events and server still exist; keep that declaration
// order.
struct KitLink {
    KitLink() {
        answerEverything(server);
        // The server is started before the configuration is built, because the address below is
        // taken from its port().
        server.start();
        auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
        config->SetTextValue("z4sdk", "servers",
                             ("127.0.0.1:" + std::to_string(server.port())).c_str());
        config->SetTextValue("z4sdk", "login_name", "10001_H_1");
        config->SetIntValue("z4sdk", "send_queue_size", 1000);
        config->SetTextValue("z4sdk", "heartbeat_time", "30");
        connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        // Registered before the link opens, so events raised during or right after opening have a
        // receiver.
        connection->RegisterCallback(&events);
        // A failed open is only recorded here; each benchmark has to check ok before using the
        // connection.
        ok = connection->OpenLink(5000) == 0;
    }
    Z4Server server;
    CountingEvents events;
    Z4Ptr<IConnectionInterface> connection;
    bool ok = false;
};

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    // Sorts the caller's samples in place and picks by index. With 200 samples p50 is element 100
    // and p99 is element 198; with one sample both are element 0. Integer division keeps both
    // indexes below the size.
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// Baseline: the same bytes echoed over a plain loopback TCP connection.
struct TcpEcho {
    TcpEcho() {
        int fds[2];
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the kernel picks a free one, and getsockname
        // below reads it back for the client to connect to.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        // One thread can connect before it accepts, because the kernel completes the handshake
        // through the listen backlog.
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fds[0] = ::accept(listener, nullptr, nullptr);
        fds[1] = client;
        // Nagle's algorithm is turned off on both ends, so small messages are not held back
        // waiting for acknowledgements.
        int one = 1;
        for (int fd : fds)
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        serverSide = fds[0];
        echo = std::thread([this] {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::recv(serverSide, buffer, sizeof buffer, 0);
                // The loop ends when the peer has shut down, on an error, or when a send takes
                // fewer bytes than were received.
                if (n <= 0 || ::send(serverSide, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
                    return;
            }
        });
    }
    // Shutting down the client makes the echo thread's recv return 0, which lets join finish. The
    // descriptors are closed only after that, so the thread never uses a closed one.
    ~TcpEcho() {
        ::shutdown(client, SHUT_RDWR);
        echo.join();
        ::close(client);
        ::close(serverSide);
        ::close(listener);
    }
    void roundTrip(const std::string& bytes) {
        ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // TCP keeps no message boundaries, so the echo may come back in several pieces; bytes are
        // counted until as many have returned as were sent.
        size_t got = 0;
        char buffer[65536];
        while (got < bytes.size()) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            got += static_cast<size_t>(n);
        }
    }
    int listener = -1;
    int client = -1;
    int serverSide = -1;
    std::thread echo;
};

void BM_TcpEchoRoundTrip_Baseline(benchmark::State& state) {
    TcpEcho tcp;
    // Built once outside the loop, so this baseline times transport alone, while the kit's round
    // trip also times building the request and decoding the answer.
    const std::string request = requestPacket();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        tcp.roundTrip(request);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reportPercentiles(state, micros);
}
// Wall-clock time is used because much of a round trip is spent waiting for another thread, which
// this thread's CPU time would leave out.
BENCHMARK(BM_TcpEchoRoundTrip_Baseline)->UseRealTime();

void BM_KitSynchronousRoundTrip(benchmark::State& state) {
    KitLink link;
    if (!link.ok) {
        state.SkipWithError("link did not open");
        return;
    }
    auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    const std::string body(200, 'b');
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        msg->PrepareRequest(Z4_PACKET_REQUEST, 1508);
        msg->ItemByTag(8)->SetItemRaw(body.data(), static_cast<int>(body.size()));
        int length = 0;
        const void* bytes = msg->PacketBytes(&length);
        const int handle = link.connection->SendPacket(bytes, length, Z4_SEND_WAIT_ANSWER);
        void* answer = nullptr;
        int answerLength = 0;
        // A handle of 0 or less means the send failed, and the short circuit then skips
        // ReceivePacket.
        if (handle <= 0 ||
            link.connection->ReceivePacket(handle, &answer, &answerLength, 5000, 0) != 0) {
            state.SkipWithError("no answer");
            break;
        }
        // The answer replaces the request in the same message, which the next iteration prepares
        // afresh.
        msg->LoadPacket(answer, answerLength);
        benchmark::DoNotOptimize(msg->ItemByTag(7)->ItemInt(0));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_KitSynchronousRoundTrip)->UseRealTime();

// Baseline: the same requests pipelined over plain TCP, 256 in flight.
void BM_TcpPipelinedPairs_Baseline(benchmark::State& state) {
    TcpEcho tcp;
    const std::string request = requestPacket();
    // All 256 requests go out as one block, with at least 51,200 bytes of bodies, and count as 256
    // pairs once the whole block has been echoed.
    std::string window;
    for (int i = 0; i < 256; ++i)
        window += request;
    int64_t pairs = 0;
    for (auto _ : state) {
        tcp.roundTrip(window);
        pairs += 256;
    }
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TcpPipelinedPairs_Baseline)->UseRealTime();

// Asynchronous requests with their answers through the event thread, at most
// 256 outstanding.
void BM_KitAsynchronousPairs(benchmark::State& state) {
    KitLink link;
    if (!link.ok) {
        state.SkipWithError("link did not open");
        return;
    }
    constexpr int64_t kWindow = 256;
    constexpr int64_t kBatch = 4096;
    const std::string request = requestPacket();
    // Starts at 0 together with the counter of the fresh link, so sent minus received is the
    // number outstanding.
    int64_t sent = 0;
    for (auto _ : state) {
        const int64_t target = sent + kBatch;
        while (sent < target) {
            const int64_t received = link.events.received.load(std::memory_order_acquire);
            if (sent - received >= kWindow) {
                // With 300 sent and 44 received, 256 are outstanding and the loop sleeps until the
                // counter leaves 44. If an answer came in after the load, wait returns at once, so
                // no wake-up is lost.
                link.events.received.wait(received, std::memory_order_acquire);
                continue;
            }
            // Only accepted sends are counted; otherwise the thread yields and tries the same
            // request again. An answer may be counted before sent is raised, which briefly makes
            // the signed difference smaller and does no harm.
            if (link.connection->SendPacket(request.data(), static_cast<int>(request.size()),
                                            Z4_SEND_ASYNC) > 0)
                ++sent;
            else
                std::this_thread::yield();
        }
        // Drains the batch before the iteration ends, so its time covers all 4096 answers and the
        // rate can be computed from sent alone.
        for (int64_t r = link.events.received.load(); r < sent; r = link.events.received.load())
            link.events.received.wait(r);
    }
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KitAsynchronousPairs)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
