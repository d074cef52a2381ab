#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Z4Channel.h"
#include "Z4EventDispatcher.h"
#include "Z4LinkSettings.h"
#include "Z4RefCounted.h"

class Z4Connection final : public Z4RefCounted<IConnectionInterface, Z4_IID_CONNECTION>,
                           private Z4Channel::Handler {
public:
    explicit Z4Connection(Z4LinkSettings settings);
    ~Z4Connection() override;

    int RegisterCallback(IConnectionEvents* events) override;
    int OpenLink(int timeoutMs) override;
    int CloseLink() override;
    int SendPacket(const void* buffer, int length, int flag) override;
    int ReceivePacket(int handle, void** buffer, int* length, int timeoutMs, int reserved) override;
    int StatusFlags() override { return status_.load(); }
    const char* ErrorText(int code) override;
    int LastConnectError() override { return lastConnectError_.load(); }

    // Handles of requests that wait for ReceivePacket carry this bit.
    static constexpr uint32_t kWaitedHandleBit = 0x40000000;

private:
    struct AwaitedAnswer {
        const Z4Channel* channel = nullptr;
        bool waiting = false;
        bool arrived = false;
        bool linkLost = false;
        std::string packet;
    };

    struct ArrivedPacket {
        int handle;
        std::string packet;
    };

    void onFrame(Z4Channel& channel, Z4Frame&& frame) override;
    void onFramesHandled(Z4Channel& channel) override;
    Z4Clock::time_point readsPausedUntil() override { return readsPausedUntil_; }
    void onClosed(Z4Channel& channel, int reason) override;

    int establish(Z4Deadline deadline, std::unique_ptr<Z4Transport>& transport,
                  Z4FrameReader& reader);
    int handshake(Z4Transport& transport, Z4FrameReader& reader, Z4Deadline deadline);
    int nextHandle(bool waited);
    void failWaiters(const Z4Channel* channel);
    void postLinkClosed();
    void postArrived();
    IConnectionEvents* registeredEvents();
    void joinRetired();

    const Z4LinkSettings settings_;
    std::shared_ptr<Z4EventDispatcher> dispatcher_;

    std::mutex linkLock_; // guards channel_, retired_, events_, opening_
    std::shared_ptr<Z4Channel> channel_;
    // A link that closed by itself; its thread is joined before the next link
    // or the connection's end, so it never outlives the connection.
    std::shared_ptr<Z4Channel> retired_;
    IConnectionEvents* events_ = nullptr;
    bool opening_ = false;
    // Packets of the latest read, touched by the link's I/O thread only; they
    // go to the event thread as one event.
    std::vector<ArrivedPacket> arrived_;
    // When the last packets went to the event thread and, after pushes alone, until
    // when the link is not read; the I/O thread's only.
    Z4Clock::time_point lastHandOver_{};
    Z4Clock::time_point readsPausedUntil_{};

    std::atomic<int> status_{0};
    std::atomic<int> lastConnectError_{0};
    std::atomic<uint32_t> handleCounter_{0};

    std::mutex answersLock_; // guards answers_
    std::condition_variable answerArrived_;
    std::unordered_map<int, AwaitedAnswer> answers_;
};
