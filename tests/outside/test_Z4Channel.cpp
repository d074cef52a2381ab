#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Z4Channel.h"
#include "Z4Fd.h"
#include "Z4Frame.h"
#include "Z4PlainTransport.h"

namespace {

using namespace std::chrono_literals;

// Pauses reading after each hand-over that brought frames, as the connection does after
// pushes, and keeps how many frames each hand-over brought.
class PausingHandler final : public Z4Channel::Handler {
public:
    void onFrame(Z4Channel&, Z4Frame&&) override {
        std::lock_guard lock(recordLock_);
        ++pending_;
    }
    void onFramesHandled(Z4Channel&) override {
        std::lock_guard lock(recordLock_);
        pause_ = {};
        if (pending_ == 0)
            return;
        handOvers_.push_back(pending_);
        pending_ = 0;
        pause_ = Z4Clock::now() + 20ms;
        changed_.notify_all();
    }
    Z4Clock::time_point readsPausedUntil() override {
        std::lock_guard lock(recordLock_);
        return pause_;
    }
    void onClosed(Z4Channel&, int) override {}

    // The frames of each hand-over, once `frames` came in all.
    std::vector<int> WaitFor(int frames) {
        std::unique_lock lock(recordLock_);
        changed_.wait_for(lock, 10s, [&] {
            int handed = 0;
            for (const int count : handOvers_)
                handed += count;
            return handed >= frames;
        });
        return handOvers_;
    }

private:
    std::mutex recordLock_; // guards everything below
    std::condition_variable changed_;
    int pending_ = 0;
    std::vector<int> handOvers_;
    Z4Clock::time_point pause_{};
};

} // namespace

// Frames that wait on the socket when reading goes on are all read before the handler
// hands them over: one read a pause would leave a stream faster than a read a pause
// ever further behind.
TEST(Z4Channel, WhatWaitsWhenReadingGoesOnIsHandedOverInOnePass) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    Z4Fd ours(ends[0]);
    Z4Fd theirs(ends[1]);
    const int room = 1 << 20;
    setsockopt(theirs.get(), SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    setsockopt(ours.get(), SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    // Eight pushes of 20 KB, more than one read takes, all on the socket before the
    // channel reads.
    constexpr int Frames = 8;
    std::string stream;
    for (int i = 0; i < Frames; ++i)
        z4AppendFrame(stream, Z4FrameKind::Push, 0, std::string(20000, char('a' + i)));
    ASSERT_EQ(write(theirs.get(), stream.data(), stream.size()), ssize_t(stream.size()));

    PausingHandler handler;
    auto channel = std::make_shared<Z4Channel>(std::make_unique<Z4PlainTransport>(std::move(ours)),
                                               Z4FrameReader(), 30, 1000, handler);
    channel->start();
    const std::vector<int> handOvers = handler.WaitFor(Frames);
    channel->stop();
    EXPECT_EQ(handOvers, std::vector<int>{Frames});
}
