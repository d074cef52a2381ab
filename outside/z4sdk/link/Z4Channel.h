#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Z4Frame.h"
#include "Z4Socket.h"
#include "Z4Transport.h"

// One established link: its I/O thread reads and writes the transport, sends a
// heartbeat after every interval without traffic and declares the link closed
// after three intervals without anything received. Both ends use it.
class Z4Channel : public std::enable_shared_from_this<Z4Channel> {
public:
    class Handler {
    public:
        // On the I/O thread; heartbeats are not passed on.
        virtual void onFrame(Z4Channel& channel, Z4Frame&& frame) = 0;
        // On the I/O thread after every pass of reads, also one that brought nothing,
        // so a handler can hand over together what the pass passed on, or what it held
        // back before.
        virtual void onFramesHandled(Z4Channel&) {}
        // Asked after onFramesHandled once nothing more waits to be read: the link is
        // not read before the time given (a time already past reads on at once), and
        // then everything that arrived meanwhile is read in one pass. Writes,
        // heartbeats and stop go on.
        virtual Z4Clock::time_point readsPausedUntil() { return {}; }
        // Once, on the I/O thread, when the loop ends for any reason.
        virtual void onClosed(Z4Channel& channel, int reason) = 0;

    protected:
        ~Handler() = default;
    };
    // Runs on the I/O thread before the loop (the server's handshake); a kit
    // error code ends the link at once.
    using Setup =
        std::function<int(Z4Channel& channel, Z4Transport& transport, Z4FrameReader& reader)>;

    Z4Channel(std::unique_ptr<Z4Transport> transport, Z4FrameReader reader, int heartbeatSeconds,
              size_t sendQueueLimit, Handler& handler);
    ~Z4Channel();
    Z4Channel(const Z4Channel&) = delete;
    Z4Channel& operator=(const Z4Channel&) = delete;

    void start(Setup setup = {});
    // Thread-safe; 0, Z4_ERR_LINK_DOWN when the link is closing or
    // Z4_ERR_SEND_QUEUE_FULL when the queue holds its limit.
    int send(Z4FrameKind kind, uint32_t handle, std::string_view payload);
    bool sendLater(std::chrono::milliseconds delay, Z4FrameKind kind, uint32_t handle,
                   std::string_view payload);
    // Ends the loop; waits for it unless called on the I/O thread itself.
    void stop();
    void setHeartbeatSeconds(int seconds);
    void setHeartbeatsPaused(bool paused) { heartbeatsPaused_ = paused; }
    bool onIoThread() const { return std::this_thread::get_id() == ioThreadId_; }

private:
    struct Delayed {
        Z4Clock::time_point due;
        std::string bytes;
    };
    void run(Setup setup);
    int loop();
    void wake();
    // With writeLock_ held: writes what out_ holds; false when the link failed.
    bool flushLocked(Z4Clock::time_point now);
    // With writeLock_ held: room in out_ for `more` bytes, moved to a larger buffer when
    // needed with the old one wiped; and out_ emptied with what it held wiped.
    void makeRoomLocked(size_t more);
    void emptyOutLocked();

    std::unique_ptr<Z4Transport> transport_;
    Z4FrameReader reader_;
    Handler& handler_;
    const size_t sendQueueLimit_;
    std::atomic<int> heartbeatSeconds_;
    std::atomic<bool> heartbeatsPaused_{false};
    std::atomic<bool> stopRequested_{false};
    Z4Fd wakeFd_;

    // Guards out_ and everything below it, and every write to the transport:
    // senders write directly when nothing waits before them, so a request
    // leaves without waking the I/O thread.
    std::mutex writeLock_;
    std::string out_;
    size_t outPos_ = 0;
    size_t pendingFrames_ = 0;
    std::vector<Delayed> delayed_;
    Z4Clock::time_point lastSent_;
    Z4Clock::time_point lastSendCall_{}; // when send() was called last, to tell a burst
    bool writing_ = false;               // the loop runs; before it the setup owns the transport
    bool closing_ = false;

    std::mutex ioThreadLock_; // guards joining ioThread_
    std::thread ioThread_;
    std::atomic<std::thread::id> ioThreadId_{};
};
