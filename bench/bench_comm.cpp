#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "FakeCommHost.h"
#include "FixedText.h"
#include "TFuturesZ4Comm.h"
#include "TestPeer.h"

namespace {

// A main window that only counts the answers the kit's thread hands over and
// keeps no record of the messages posted to it, so the bench measures the link.
class CountingHost : public FakeCommHost {
public:
    void EnqueueAnswer(const std::string&, int, int) override {
        answers.fetch_add(1, std::memory_order_release);
        answers.notify_one();
    }
    void PostToMainWindow(unsigned, std::intptr_t, std::intptr_t) override {}
    std::atomic<long> answers{0};
};

struct Session {
    Session() : peer(*PeerData::Load(PeerData::DefaultFile())) {
        peer.Start();
        host.SetOperatorText(OperatorField::TradeServer, "127.0.0.1");
        host.tradePort = peer.TradePort();
        // A check value that hides the book's trading date, as the login makes it.
        host.checkValue = "02";
        for (const char c : std::string("20240105")) {
            host.checkValue += std::string("00") + c;
        }
        host.checkValue += "7";
        FixedText::write(host.userInfo.fundAccount, "80001");
        FixedText::write(host.userInfo.password, "111111");
        link = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host));
        host.tradeLink = link.get();
        link->ConfigureTrade(LinkEndpoint::TradeOf(host, host), LinkProxy{});
        link->NewTradeLink();
        ready = link->ConnectTrade() == 0;
        for (int i = 0; ready && !link->TradeLinkReady() && i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Session() {
        host.tradeLink = nullptr;
        link.reset();
        peer.Stop();
    }
    TestPeer peer;
    CountingHost host;
    std::unique_ptr<TFuturesZ4Comm> link;
    bool ready = false;
};

// Synchronous request through the link object, the kit and the peer: pack,
// send, wait, judge, dispatch.
void BM_SyncRoundTrip(benchmark::State& state) {
    Session session;
    if (!session.ready) {
        state.SkipWithError("no link to the peer");
        return;
    }
    FundPasswordInput input{};
    FixedText::write(input.fundAccount, "80001");
    FixedText::write(input.fundPassword, "222222");
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.link->CheckFundPassword(input);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    if (session.host.fundPassShown.size() != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("an answer was missing");
    }
}
BENCHMARK(BM_SyncRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Asynchronous requests with their answers: a batch goes out, the batch's answers
// reach the events.
void BM_AsyncThroughput(benchmark::State& state) {
    Session session;
    if (!session.ready) {
        state.SkipWithError("no link to the peer");
        return;
    }
    const long batch = state.range(0);
    long expected = 0;
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            session.link->GetExchangeTime(session.host.userInfo);
        }
        expected += batch;
        // Sleeps instead of spinning: a spinning waiter takes a core from the
        // threads it waits for.
        for (long got = session.host.answers.load(std::memory_order_acquire); got < expected;
             got = session.host.answers.load(std::memory_order_acquire)) {
            session.host.answers.wait(got, std::memory_order_acquire);
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_AsyncThroughput)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A loopback TCP connection whose far end echoes every byte, request-sized messages
// at a time.
class TcpEcho {
public:
    static constexpr std::size_t kSize = 300;

    TcpEcho() {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        echo_ = std::thread([listener] {
            const int peer = accept(listener, nullptr, nullptr);
            close(listener);
            const int one = 1;
            setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char buffer[kSize];
            for (;;) {
                std::size_t got = 0;
                while (got < kSize) {
                    const ssize_t n = read(peer, buffer + got, kSize - got);
                    if (n <= 0) {
                        close(peer);
                        return;
                    }
                    got += static_cast<std::size_t>(n);
                }
                if (write(peer, buffer, kSize) != static_cast<ssize_t>(kSize)) {
                    close(peer);
                    return;
                }
            }
        });
        client_ = socket(AF_INET, SOCK_STREAM, 0);
        connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const int one = 1;
        setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~TcpEcho() {
        close(client_);
        echo_.join();
    }

    // One message there and back, blocking; false when the link failed.
    bool RoundTrip() {
        char message[kSize];
        std::memset(message, 'x', sizeof message);
        if (write(client_, message, kSize) != static_cast<ssize_t>(kSize))
            return false;
        std::size_t got = 0;
        while (got < kSize) {
            const ssize_t n = read(client_, message + got, kSize - got);
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Sends `count` messages one by one and reads their echoes as they come, while
    // there is room to send; false when the link failed.
    bool Exchange(int count) {
        char message[kSize];
        std::memset(message, 'x', sizeof message);
        char answers[64 * 1024];
        const std::size_t total = kSize * static_cast<std::size_t>(count);
        std::size_t sent = 0;
        std::size_t got = 0;
        while (got < total) {
            pollfd link{client_, short(POLLIN | (sent < total ? POLLOUT : 0)), 0};
            if (poll(&link, 1, -1) <= 0)
                return false;
            if ((link.revents & POLLOUT) && sent < total) {
                const ssize_t n = send(client_, message + sent % kSize, kSize - sent % kSize,
                                       MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN)
                    return false;
                sent += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            if (link.revents & POLLIN) {
                const ssize_t n = recv(client_, answers, sizeof answers, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN))
                    return false;
                got += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
        }
        return true;
    }

private:
    int client_ = -1;
    std::thread echo_;
};

// Baseline: a bare TCP ping-pong of a request-sized message on loopback, the
// floor under any round trip of the kit.
void BM_BaselineTcpPingPong(benchmark::State& state) {
    TcpEcho echo;
    for (auto _ : state) {
        if (!echo.RoundTrip()) {
            state.SkipWithError("the loopback link failed");
            break;
        }
    }
}
BENCHMARK(BM_BaselineTcpPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Baseline of the asynchronous pairs: a batch of request-sized messages written one by
// one over bare loopback TCP, their echoes read as they come.
void BM_BaselineTcpPipelinedPairs(benchmark::State& state) {
    TcpEcho echo;
    const auto batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!echo.Exchange(batch)) {
            state.SkipWithError("the loopback link failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_BaselineTcpPipelinedPairs)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
