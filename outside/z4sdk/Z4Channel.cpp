/*
 * Runs one framed connection on a thread of its own. send and sendLater only put finished frames
 * into queues under sendQueueLock_ and wake the thread; loop() moves them to a write buffer,
 * writes, reads, hands complete frames to the handler and sleeps in poll. Whatever ends the loop,
 * run() closes the queues, drops the transport and reports the reason through onClosed. Handler
 * calls therefore come from the I/O thread.
 */
#include "Z4Channel.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "Z4Errors.h"

namespace {

// Queued frames are taken into the write buffer only while it is this small, so
// a blocked socket pushes back on the senders through the queue limit.
constexpr size_t kWriteBufferLimit = 1024 * 1024;
constexpr size_t kReadChunk = 64 * 1024;
constexpr int kSilentIntervals = 3;

// 0 becomes 1 and 5000 becomes 3600, so the interval can never be zero and make the loop spin.
int clampHeartbeat(int seconds) { return std::clamp(seconds, 1, 3600); }

}  // namespace

Z4Channel::Z4Channel(std::unique_ptr<Z4Transport> transport, Z4FrameReader reader, int heartbeatSeconds,
                     size_t sendQueueLimit, Handler& handler)
    : transport_(std::move(transport)),
      reader_(std::move(reader)),
      handler_(handler),
      sendQueueLimit_(sendQueueLimit ? sendQueueLimit : 1000),
      heartbeatSeconds_(clampHeartbeat(heartbeatSeconds)),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Z4Channel::~Z4Channel() {
    stopRequested_ = true;
    wake();
    std::lock_guard lock(ioThreadLock_);
    if (ioThread_.joinable()) {
        // The thread holds a shared pointer to the channel, so the last reference may be dropped
        // on that very thread, and a thread cannot join itself.
        if (onIoThread())
            ioThread_.detach();
        else
            ioThread_.join();
    }
}

void Z4Channel::start(Setup setup) {
    std::lock_guard lock(ioThreadLock_);
    // The captured shared pointer keeps the channel alive until run() has returned.
    ioThread_ = std::thread([self = shared_from_this(), setup = std::move(setup)]() mutable {
        // Stored here as well as in start(), because a handler may already ask onIoThread() before
        // start() gets to its own assignment.
        self->ioThreadId_ = std::this_thread::get_id();
        self->run(std::move(setup));
    });
    ioThreadId_ = ioThread_.get_id();
}

void Z4Channel::run(Setup setup) {
    // Setup runs on the I/O thread before any queued frame is written. A result other than 0 skips
    // the loop and becomes the closing reason.
    int reason = setup ? setup(*this, *transport_, reader_) : 0;
    if (reason == 0)
        reason = loop();
    {
        std::lock_guard lock(sendQueueLock_);
        // Set before onClosed, so a send from inside that callback already gets Z4_ERR_LINK_DOWN.
        closing_ = true;
        queued_.clear();
        delayed_.clear();
    }
    transport_.reset();
    handler_.onClosed(*this, reason);
}

void Z4Channel::setHeartbeatSeconds(int seconds) { heartbeatSeconds_ = clampHeartbeat(seconds); }

void Z4Channel::wake() {
    if (!wakeFd_.valid())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_.get(), &one, sizeof one);
}

// A result of 0 means the frame is queued, not that it has been written.
int Z4Channel::send(Z4FrameKind kind, uint32_t handle, std::string_view payload) {
    if (payload.size() > kZ4MaxPayload)
        return Z4_ERR_INVALID_ARGUMENT;
    bool wasEmpty = false;
    {
        std::lock_guard lock(sendQueueLock_);
        if (closing_)
            return Z4_ERR_LINK_DOWN;
        if (queuedFrames_ >= sendQueueLimit_)
            return Z4_ERR_SEND_QUEUE_FULL;
        wasEmpty = queued_.empty();
        z4AppendFrame(queued_, kind, handle, payload);
        ++queuedFrames_;
    }
    // If frames were already waiting, whoever queued the first has woken the thread.
    if (wasEmpty)
        wake();
    return 0;
}

// Delayed frames do not count towards sendQueueLimit_.
bool Z4Channel::sendLater(std::chrono::milliseconds delay, Z4FrameKind kind, uint32_t handle,
                          std::string_view payload) {
    if (payload.size() > kZ4MaxPayload)
        return false;
    {
        std::lock_guard lock(sendQueueLock_);
        if (closing_)
            return false;
        Delayed d{Z4Clock::now() + delay, {}};
        z4AppendFrame(d.bytes, kind, handle, payload);
        delayed_.push_back(std::move(d));
    }
    // Always wakes, since the new frame may be due before the moment poll is now waiting for.
    wake();
    return true;
}

// From a handler this returns at once, and the loop ends after the current frame. From another
// thread it waits until onClosed has returned, so the caller must not hold a lock the handler
// needs.
void Z4Channel::stop() {
    stopRequested_ = true;
    wake();
    if (onIoThread())
        return;
    std::lock_guard lock(ioThreadLock_);
    if (ioThread_.joinable())
        ioThread_.join();
}

int Z4Channel::loop() {
    std::string out;
    size_t outPos = 0;
    std::string chunk(kReadChunk, '\0');
    auto lastReceived = Z4Clock::now();
    auto lastSent = lastReceived;

    for (;;) {
        if (stopRequested_)
            return Z4_ERR_LINK_DOWN;
        auto now = Z4Clock::now();

        std::optional<Z4Clock::time_point> nextDue;
        // With 1 MiB or more unwritten the queue stays as it is; queuedFrames_ then climbs to the
        // limit and send reports a full queue.
        if (out.size() - outPos < kWriteBufferLimit) {
            std::lock_guard lock(sendQueueLock_);
            out.append(queued_);
            queued_.clear();
            queuedFrames_ = 0;
            for (auto it = delayed_.begin(); it != delayed_.end();) {
                if (it->due <= now) {
                    out.append(it->bytes);
                    it = delayed_.erase(it);
                } else {
                    if (!nextDue || it->due < *nextDue)
                        nextDue = it->due;
                    ++it;
                }
            }
        }

        const auto interval = std::chrono::seconds(heartbeatSeconds_.load());
        if (!heartbeatsPaused_ && out.size() == outPos && now - lastSent >= interval)
            z4AppendFrame(out, Z4FrameKind::Heartbeat, 0, {});
        // Any received bytes count as a sign of life, not just heartbeats. With an interval of 30
        // seconds the link is given up after 90 seconds of silence.
        if (now - lastReceived >= interval * kSilentIntervals)
            return Z4_ERR_LINK_SILENT;

        while (outPos < out.size()) {
            size_t put = 0;
            const auto io = transport_->write(out.data() + outPos, out.size() - outPos, put);
            if (io == Z4Transport::Io::Done) {
                outPos += put;
                lastSent = now;
                continue;
            }
            if (io == Z4Transport::Io::WouldBlock)
                break;
            return Z4_ERR_NETWORK;
        }
        if (outPos == out.size()) {
            out.clear();
            outPos = 0;
        }

        bool moreToRead = true;
        // At most 16 reads of 64 KiB, 1 MiB in all, before writing and the stop flag get their
        // turn again.
        for (int reads = 0; reads < 16; ++reads) {
            size_t got = 0;
            const auto io = transport_->read(chunk.data(), chunk.size(), got);
            if (io == Z4Transport::Io::WouldBlock) {
                moreToRead = false;
                break;
            }
            if (io == Z4Transport::Io::Closed)
                return Z4_ERR_LINK_DOWN;
            if (io == Z4Transport::Io::Failed)
                return Z4_ERR_NETWORK;
            reader_.feed(chunk.data(), got);
            lastReceived = Z4Clock::now();
            while (auto frame = reader_.next()) {
                if (frame->kind == Z4FrameKind::Heartbeat)
                    continue;
                handler_.onFrame(*this, std::move(*frame));
                // The handler may have called stop(); no further frame may reach it then.
                if (stopRequested_)
                    return Z4_ERR_LINK_DOWN;
            }
            // Checked after the frames are drained, so complete frames ahead of the broken data
            // are still delivered.
            if (reader_.broken())
                return Z4_ERR_PROTOCOL;
        }

        now = Z4Clock::now();
        auto wakeAt = lastReceived + interval * kSilentIntervals;
        if (!heartbeatsPaused_)
            wakeAt = std::min(wakeAt, lastSent + interval);
        if (nextDue)
            wakeAt = std::min(wakeAt, *nextDue);
        // Stays 0 when the read limit was hit, as more data may be waiting. Otherwise the time is
        // rounded up: 0.4 ms cut down to 0 would make the loop spin until the moment comes.
        int timeoutMs = 0;
        if (wakeAt > now && !moreToRead)
            timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count());
        // Queued frames left behind by a full write buffer wait for the socket, not the clock.
        pollfd fds[2] = {
            {transport_->fd(),
             static_cast<short>(POLLIN | ((out.size() > outPos || transport_->wantsWrite()) ? POLLOUT : 0)), 0},
            {wakeFd_.get(), POLLIN, 0},
        };
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno != EINTR)
            return Z4_ERR_NETWORK;
        if (n > 0 && (fds[1].revents & POLLIN)) {
            uint64_t count = 0;
            // One read sets the counter back to zero, so many wakes cost a single round.
            [[maybe_unused]] ssize_t r = ::read(wakeFd_.get(), &count, sizeof count);
        }
    }
}
