#include "Z4Channel.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "Z4Errors.h"
#include "Z4SigpipeGuard.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// Reads of one pass, between which writes and heartbeats go on.
constexpr int kReadsPerPass = 16;
constexpr int kSilentIntervals = 3;
// Sends closer together than this are a burst: they wait for the I/O thread, which
// writes them together, instead of each paying a write of its own. A send on its own
// still leaves at once from the sender's thread.
constexpr auto kBurstGap = std::chrono::microseconds(10);
// A burst writes itself out from the sender's thread once this many frames wait, so a
// slow I/O thread neither holds it back for long nor lets the queue fill.
constexpr size_t kBurstFrames = 64;

int clampHeartbeat(int seconds) {
    return std::clamp(seconds, 1, 3600);
}

} // namespace

Z4Channel::Z4Channel(std::unique_ptr<Z4Transport> transport, Z4FrameReader reader,
                     int heartbeatSeconds, size_t sendQueueLimit, Handler& handler)
    : transport_(std::move(transport)), reader_(std::move(reader)), handler_(handler),
      sendQueueLimit_(sendQueueLimit ? sendQueueLimit : 1000),
      heartbeatSeconds_(clampHeartbeat(heartbeatSeconds)),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), lastSent_(Z4Clock::now()) {}

Z4Channel::~Z4Channel() {
    stopRequested_ = true;
    wake();
    std::lock_guard lock(ioThreadLock_);
    if (ioThread_.joinable()) {
        if (onIoThread())
            ioThread_.detach();
        else
            ioThread_.join();
    }
}

void Z4Channel::start(Setup setup) {
    std::lock_guard lock(ioThreadLock_);
    ioThread_ = std::thread([self = shared_from_this(), setup = std::move(setup)]() mutable {
        self->ioThreadId_ = std::this_thread::get_id();
        self->run(std::move(setup));
    });
    ioThreadId_ = ioThread_.get_id();
}

void Z4Channel::run(Setup setup) {
    const Z4SigpipeGuard noSigpipe;
    int reason = setup ? setup(*this, *transport_, reader_) : 0;
    if (reason == 0)
        reason = loop();
    std::unique_ptr<Z4Transport> closed;
    {
        std::lock_guard lock(writeLock_);
        closing_ = true;
        emptyOutLocked();
        delayed_.clear();
        closed = std::move(transport_);
    }
    closed.reset();
    handler_.onClosed(*this, reason);
}

void Z4Channel::setHeartbeatSeconds(int seconds) {
    heartbeatSeconds_ = clampHeartbeat(seconds);
}

void Z4Channel::wake() {
    if (!wakeFd_.valid())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_.get(), &one, sizeof one);
}

// What waits to be written holds requests, which may carry passwords: their bytes are
// overwritten once written or dropped, and never left in a buffer given back.
void Z4Channel::makeRoomLocked(size_t more) {
    if (out_.size() + more <= out_.capacity())
        return;
    std::string larger;
    larger.reserve(std::max(out_.capacity() * 2, out_.size() + more));
    larger.append(out_);
    explicit_bzero(out_.data(), out_.capacity());
    out_.swap(larger);
}

void Z4Channel::emptyOutLocked() {
    explicit_bzero(out_.data(), out_.size());
    out_.clear();
    outPos_ = 0;
}

bool Z4Channel::flushLocked(Z4Clock::time_point now) {
    while (outPos_ < out_.size()) {
        size_t put = 0;
        const auto io = transport_->write(out_.data() + outPos_, out_.size() - outPos_, put);
        if (io == Z4Transport::Io::Done) {
            outPos_ += put;
            lastSent_ = now;
            continue;
        }
        if (io == Z4Transport::Io::WouldBlock)
            break;
        return false;
    }
    if (outPos_ == out_.size()) {
        emptyOutLocked();
        pendingFrames_ = 0;
    }
    return true;
}

int Z4Channel::send(Z4FrameKind kind, uint32_t handle, std::string_view payload) {
    if (payload.size() > kZ4MaxPayload)
        return Z4_ERR_INVALID_ARGUMENT;
    bool wakeLoop = false;
    {
        std::lock_guard lock(writeLock_);
        if (closing_)
            return Z4_ERR_LINK_DOWN;
        const bool waiting = outPos_ < out_.size();
        if (waiting && pendingFrames_ >= sendQueueLimit_)
            return Z4_ERR_SEND_QUEUE_FULL;
        makeRoomLocked(kZ4FrameHeaderSize + payload.size());
        z4AppendFrame(out_, kind, handle, payload);
        ++pendingFrames_;
        const auto now = Z4Clock::now();
        const bool burst = now - lastSendCall_ < kBurstGap;
        lastSendCall_ = now;
        // A frame on its own goes now from the sender's thread when the transport
        // allows; what does not fit waits for the I/O thread. Frames of a burst wait
        // for the I/O thread until enough of them are queued. Frames of the I/O
        // thread's own handlers go out together once the received batch is handled.
        const bool direct = waiting ? pendingFrames_ >= kBurstFrames : !burst;
        if (direct && writing_ && transport_->writesBesideReads() && !onIoThread()) {
            if (!flushLocked(Z4Clock::now()))
                wakeLoop = true; // the loop finds the failure when it writes
            else
                wakeLoop = outPos_ < out_.size();
        } else {
            wakeLoop = !waiting;
        }
    }
    if (wakeLoop && !onIoThread())
        wake();
    return 0;
}

bool Z4Channel::sendLater(std::chrono::milliseconds delay, Z4FrameKind kind, uint32_t handle,
                          std::string_view payload) {
    if (payload.size() > kZ4MaxPayload)
        return false;
    {
        std::lock_guard lock(writeLock_);
        if (closing_)
            return false;
        Delayed d{Z4Clock::now() + delay, {}};
        z4AppendFrame(d.bytes, kind, handle, payload);
        delayed_.push_back(std::move(d));
    }
    if (!onIoThread())
        wake();
    return true;
}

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
    std::string chunk(kReadChunk, '\0');
    auto lastReceived = Z4Clock::now();
    {
        std::lock_guard lock(writeLock_);
        writing_ = true;
        lastSent_ = lastReceived;
    }

    // Frames that arrived in the same read as the handshake's answer wait in the
    // reader; taking them only after the next read would hold them back until
    // the peer sends again.
    // One frame serves every read: a handler that only looks at the payload leaves
    // its buffer for the next one.
    Z4Frame frame;
    while (reader_.next(frame)) {
        if (frame.kind != Z4FrameKind::Heartbeat)
            handler_.onFrame(*this, std::move(frame));
    }
    handler_.onFramesHandled(*this);
    if (reader_.broken())
        return Z4_ERR_PROTOCOL;
    // The handler's pause of reading; the epoch when reads go on.
    Z4Clock::time_point readPause = handler_.readsPausedUntil();

    for (;;) {
        if (stopRequested_) {
            // What a burst left waiting goes out before the link ends, as it would
            // have had each frame been written by its sender.
            std::lock_guard lock(writeLock_);
            flushLocked(Z4Clock::now());
            return Z4_ERR_LINK_DOWN;
        }
        auto now = Z4Clock::now();
        const auto interval = std::chrono::seconds(heartbeatSeconds_.load());
        if (now - lastReceived >= interval * kSilentIntervals)
            return Z4_ERR_LINK_SILENT;

        std::optional<Z4Clock::time_point> nextDue;
        Z4Clock::time_point sentAt;
        bool pollOut = false;
        bool outWaiting = false;
        {
            std::lock_guard lock(writeLock_);
            for (auto it = delayed_.begin(); it != delayed_.end();) {
                if (it->due <= now) {
                    makeRoomLocked(it->bytes.size());
                    out_.append(it->bytes);
                    it = delayed_.erase(it);
                } else {
                    if (!nextDue || it->due < *nextDue)
                        nextDue = it->due;
                    ++it;
                }
            }
            if (!heartbeatsPaused_ && out_.empty() && now - lastSent_ >= interval) {
                makeRoomLocked(kZ4FrameHeaderSize);
                z4AppendFrame(out_, Z4FrameKind::Heartbeat, 0, {});
            }
            if (!flushLocked(now))
                return Z4_ERR_NETWORK;
            sentAt = lastSent_;
            pollOut = outPos_ < out_.size() || transport_->wantsWrite();
        }

        bool moreToRead = false;
        if (readPause <= now) {
            // Everything that has arrived is read before the handler hands it over and
            // may pause reading again: one read a pause would leave a stream faster than
            // a read a frame waiting in the kernel and in the sender's queue, ever older.
            readPause = {};
            moreToRead = true;
            for (int reads = 0; reads < kReadsPerPass; ++reads) {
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
                while (reader_.next(frame)) {
                    if (frame.kind == Z4FrameKind::Heartbeat)
                        continue;
                    handler_.onFrame(*this, std::move(frame));
                    if (stopRequested_)
                        return Z4_ERR_LINK_DOWN;
                }
                if (reader_.broken())
                    return Z4_ERR_PROTOCOL;
            }
            handler_.onFramesHandled(*this);
            // A pause begins once nothing more waits to be read.
            if (!moreToRead)
                readPause = handler_.readsPausedUntil();
        }
        {
            // What the handlers answered leaves now; what they answered for later is
            // waited for, or it would wait for the next heartbeat.
            std::lock_guard lock(writeLock_);
            for (const Delayed& d : delayed_)
                if (!nextDue || d.due < *nextDue)
                    nextDue = d.due;
            if (!flushLocked(Z4Clock::now()))
                return Z4_ERR_NETWORK;
            outWaiting = outPos_ < out_.size();
            pollOut = outWaiting || transport_->wantsWrite();
            sentAt = lastSent_;
        }
        if (moreToRead)
            continue;

        now = Z4Clock::now();
        auto wakeAt = lastReceived + interval * kSilentIntervals;
        if (!heartbeatsPaused_)
            wakeAt = std::min(wakeAt, sentAt + interval);
        if (nextDue)
            wakeAt = std::min(wakeAt, *nextDue);
        // While reads pause the socket is watched for room to write only: what
        // arrives waits in the kernel and is read in one go when the pause ends.
        const bool reading = readPause <= now;
        if (!reading) {
            wakeAt = std::min(wakeAt, readPause);
            pollOut = outWaiting;
        }
        int timeoutMs = 0;
        if (wakeAt > now)
            timeoutMs = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count());
        pollfd fds[2] = {
            {transport_->fd(), static_cast<short>((reading ? POLLIN : 0) | (pollOut ? POLLOUT : 0)),
             0},
            {wakeFd_.get(), POLLIN, 0},
        };
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno != EINTR)
            return Z4_ERR_NETWORK;
        if (n > 0 && (fds[1].revents & POLLIN)) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t r = ::read(wakeFd_.get(), &count, sizeof count);
        }
    }
}
