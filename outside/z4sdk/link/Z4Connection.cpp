#include "Z4Connection.h"

#include <algorithm>
#include <utility>

#include "Z4Challenge.h"
#include "Z4Hello.h"
#include "Z4LinkSetup.h"
#include "Z4Refusal.h"
#include "Z4SigpipeGuard.h"

namespace {

constexpr int kDefaultOpenTimeoutMs = 5000;
// Pushes handed to the event thread are followed by a pause of reading this long: a
// stream of pushes (a market's quotes, one a message) then wakes the I/O thread and
// the event thread once a pause for all that came meanwhile instead of once a
// message, which on a busy machine costs more than the handling. A frame of the
// screen, the pace at which the program shows quotes: a market's rate wakes the two
// threads about 60 times a second. Answers end the pause's batch at once; nothing
// waits longer than this.
constexpr auto kPushPause = std::chrono::milliseconds(16);

// The answer a thread fetched last; ReceivePacket hands out its bytes.
thread_local std::string receivedAnswer;

} // namespace

Z4Connection::Z4Connection(Z4LinkSettings settings)
    : settings_(std::move(settings)), dispatcher_(Z4EventDispatcher::acquire()) {}

Z4Connection::~Z4Connection() {
    std::shared_ptr<Z4Channel> channel;
    {
        std::lock_guard lock(linkLock_);
        channel = std::move(channel_);
        status_ = 0;
        // The rest of a batch being delivered right now is not delivered.
        events_ = nullptr;
    }
    if (channel)
        channel->stop();
    joinRetired();
    // The events object may go right after its connection: nothing may reach it later.
    dispatcher_->cancel(this);
}

int Z4Connection::RegisterCallback(IConnectionEvents* events) {
    if (!events)
        return Z4_ERR_NO_CALLBACK;
    std::lock_guard lock(linkLock_);
    events_ = events;
    return 0;
}

const char* Z4Connection::ErrorText(int code) {
    return Z4ErrorText(code);
}

void Z4Connection::joinRetired() {
    std::shared_ptr<Z4Channel> retired;
    {
        std::lock_guard lock(linkLock_);
        retired = std::move(retired_);
    }
    if (retired)
        retired->stop();
}

int Z4Connection::OpenLink(int timeoutMs) {
    joinRetired();
    {
        std::lock_guard lock(linkLock_);
        if (channel_)
            return 0;
        if (opening_)
            return Z4_ERR_BUSY;
        opening_ = true;
    }
    const auto deadline = Z4Clock::now() + std::chrono::milliseconds(
                                               timeoutMs > 0 ? timeoutMs : kDefaultOpenTimeoutMs);
    std::unique_ptr<Z4Transport> transport;
    Z4FrameReader reader;
    const int rc = establish(deadline, transport, reader);
    if (rc != 0) {
        lastConnectError_ = rc;
        std::lock_guard lock(linkLock_);
        opening_ = false;
        return rc;
    }
    Z4Channel::Handler& handler = *this;
    auto channel =
        std::make_shared<Z4Channel>(std::move(transport), std::move(reader),
                                    settings_.heartbeatSeconds, settings_.sendQueueSize, handler);
    {
        std::lock_guard lock(linkLock_);
        channel_ = channel;
        opening_ = false;
        status_ |= Z4_STATUS_USABLE;
    }
    // Posted before the channel runs, so it comes before any message of the link.
    dispatcher_->post(this, [this] {
        if (IConnectionEvents* events = registeredEvents())
            events->LinkEstablished(this);
    });
    channel->start();
    return 0;
}

int Z4Connection::establish(Z4Deadline deadline, std::unique_ptr<Z4Transport>& transport,
                            Z4FrameReader& reader) {
    const Z4SigpipeGuard noSigpipe;
    const auto& servers = settings_.servers;
    int rc = Z4_ERR_NOT_CONFIGURED;
    for (size_t i = 0; i < servers.size(); ++i) {
        // Each server gets its share of the time left, so one that swallows
        // packets leaves time for those after it.
        const auto now = Z4Clock::now();
        const auto share = deadline > now ? (deadline - now) / static_cast<long>(servers.size() - i)
                                          : Z4Clock::duration::zero();
        const Z4Deadline attemptDeadline = now + share;
        transport.reset();
        reader = Z4FrameReader();
        rc = z4OpenTransport(settings_, servers[i], attemptDeadline, transport);
        if (rc == 0)
            rc = handshake(*transport, reader, attemptDeadline);
        if (rc == 0)
            return 0;
    }
    transport.reset();
    return rc;
}

int Z4Connection::handshake(Z4Transport& transport, Z4FrameReader& reader, Z4Deadline deadline) {
    Z4Frame frame;
    int rc = z4TransportReadFrame(transport, reader, deadline, Z4_ERR_HANDSHAKE_TIMEOUT, frame);
    if (rc != 0)
        return rc == Z4_ERR_NETWORK ? Z4_ERR_HANDSHAKE_REFUSED : rc;
    const auto challenge = Z4Challenge::decode(frame.payload);
    if (frame.kind != Z4FrameKind::Challenge || !challenge ||
        challenge->version != kZ4HandshakeVersion)
        return Z4_ERR_PROTOCOL;

    Z4Hello hello;
    hello.heartbeatSeconds = static_cast<uint16_t>(std::clamp(settings_.heartbeatSeconds, 1, 3600));
    hello.loginName = settings_.loginName;
    hello.safeLevel = settings_.safeLevel;
    if (settings_.usesPassword())
        hello.proof =
            z4PasswordProof(settings_.commPassword, challenge->nonce, settings_.loginName);
    std::string bytes;
    z4AppendFrame(bytes, Z4FrameKind::Hello, 0, hello.encode());
    rc = z4TransportWriteAll(transport, bytes, deadline, Z4_ERR_HANDSHAKE_TIMEOUT);
    if (rc != 0)
        return rc;

    rc = z4TransportReadFrame(transport, reader, deadline, Z4_ERR_HANDSHAKE_TIMEOUT, frame);
    if (rc != 0)
        return rc == Z4_ERR_NETWORK ? Z4_ERR_HANDSHAKE_REFUSED : rc;
    if (frame.kind == Z4FrameKind::Welcome)
        return 0;
    if (frame.kind != Z4FrameKind::Refuse)
        return Z4_ERR_PROTOCOL;
    // Each reason keeps its own code; an unknown one is a plain refusal.
    const auto refusal = Z4Refusal::decode(frame.payload);
    if (!refusal)
        return Z4_ERR_HANDSHAKE_REFUSED;
    switch (refusal->reason) {
    case Z4_REFUSE_PASSWORD:
        return Z4_ERR_HANDSHAKE_PASSWORD;
    case Z4_REFUSE_SAFE_LEVEL:
        return Z4_ERR_HANDSHAKE_SAFE_LEVEL;
    case Z4_REFUSE_LOGIN:
        return Z4_ERR_HANDSHAKE_LOGIN;
    default:
        return Z4_ERR_HANDSHAKE_REFUSED;
    }
}

int Z4Connection::CloseLink() {
    std::shared_ptr<Z4Channel> channel;
    {
        std::lock_guard lock(linkLock_);
        channel = std::move(channel_);
        status_ &= ~Z4_STATUS_USABLE;
    }
    joinRetired();
    if (!channel)
        return 0;
    channel->stop();
    failWaiters(channel.get());
    postLinkClosed();
    return 0;
}

IConnectionEvents* Z4Connection::registeredEvents() {
    std::lock_guard lock(linkLock_);
    return events_;
}

void Z4Connection::postLinkClosed() {
    dispatcher_->post(this, [this] {
        if (IConnectionEvents* events = registeredEvents())
            events->LinkClosed(this);
    });
}

void Z4Connection::postArrived() {
    if (arrived_.empty())
        return;
    dispatcher_->post(this, [this, packets = std::exchange(arrived_, {})] {
        for (const ArrivedPacket& p : packets) {
            // Asked for each packet: a release during the batch ends it.
            IConnectionEvents* events = registeredEvents();
            if (!events)
                return;
            events->PacketArrived(this, p.handle, p.packet.data(),
                                  static_cast<int>(p.packet.size()));
        }
    });
}

int Z4Connection::nextHandle(bool waited) {
    uint32_t h;
    do {
        h = (handleCounter_.fetch_add(1, std::memory_order_relaxed) + 1) & (kWaitedHandleBit - 1);
    } while (h == 0);
    return static_cast<int>(waited ? (h | kWaitedHandleBit) : h);
}

int Z4Connection::SendPacket(const void* buffer, int length, int flag) {
    if (length < 0 || (!buffer && length > 0))
        return Z4_ERR_INVALID_ARGUMENT;
    std::shared_ptr<Z4Channel> channel;
    {
        std::lock_guard lock(linkLock_);
        channel = channel_;
    }
    if (!channel || !(status_ & Z4_STATUS_USABLE))
        return Z4_ERR_LINK_DOWN;
    const bool waited = flag == Z4_SEND_WAIT_ANSWER;
    const int handle = nextHandle(waited);
    // Registered before the request leaves, so an early answer finds its place.
    if (waited) {
        std::lock_guard lock(answersLock_);
        answers_[handle].channel = channel.get();
    }
    const int rc = channel->send(
        Z4FrameKind::Request, static_cast<uint32_t>(handle),
        std::string_view(static_cast<const char*>(buffer), static_cast<size_t>(length)));
    if (rc != 0) {
        if (waited) {
            std::lock_guard lock(answersLock_);
            answers_.erase(handle);
        }
        return rc;
    }
    return handle;
}

int Z4Connection::ReceivePacket(int handle, void** buffer, int* length, int timeoutMs, int) {
    if (!buffer || !length)
        return Z4_ERR_INVALID_ARGUMENT;
    *buffer = nullptr;
    *length = 0;
    const auto deadline = Z4Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    std::unique_lock lock(answersLock_);
    auto found = answers_.find(handle);
    if (found == answers_.end() || found->second.waiting)
        return Z4_ERR_UNKNOWN_HANDLE;
    found->second.waiting = true;
    answerArrived_.wait_until(lock, deadline, [&] {
        const auto& a = answers_.at(handle);
        return a.arrived || a.linkLost;
    });
    auto node = answers_.extract(handle);
    if (node.mapped().arrived) {
        receivedAnswer = std::move(node.mapped().packet);
        *buffer = receivedAnswer.data();
        *length = static_cast<int>(receivedAnswer.size());
        return 0;
    }
    // Gone from the table: an answer after this moment is dropped as late.
    return node.mapped().linkLost ? Z4_ERR_LINK_DOWN : Z4_ERR_RECEIVE_TIMEOUT;
}

void Z4Connection::onFrame(Z4Channel&, Z4Frame&& frame) {
    if (frame.kind == Z4FrameKind::Answer && (frame.handle & kWaitedHandleBit)) {
        {
            std::lock_guard lock(answersLock_);
            auto it = answers_.find(static_cast<int>(frame.handle));
            if (it == answers_.end() || it->second.arrived)
                return; // its waiter gave up: a late answer is not news
            it->second.packet = std::move(frame.payload);
            it->second.arrived = true;
        }
        answerArrived_.notify_all();
        return;
    }
    if (frame.kind != Z4FrameKind::Answer && frame.kind != Z4FrameKind::Push)
        return;
    const int handle = frame.kind == Z4FrameKind::Answer ? static_cast<int>(frame.handle) : 0;
    arrived_.push_back({handle, std::move(frame.payload)});
}

void Z4Connection::onFramesHandled(Z4Channel&) {
    // One hand-over per read instead of one per packet: the event thread is
    // woken once and the I/O thread is not preempted by it for every answer.
    readsPausedUntil_ = {};
    if (arrived_.empty())
        return;
    const auto now = Z4Clock::now();
    const bool pushesOnly = std::all_of(arrived_.begin(), arrived_.end(),
                                        [](const ArrivedPacket& p) { return p.handle == 0; });
    if (pushesOnly && now < lastHandOver_ + kPushPause) {
        readsPausedUntil_ = lastHandOver_ + kPushPause; // they go with what comes meanwhile
        return;
    }
    lastHandOver_ = now;
    postArrived();
    if (pushesOnly)
        readsPausedUntil_ = now + kPushPause;
}

void Z4Connection::onClosed(Z4Channel& channel, int) {
    // What arrived before the close comes before its report.
    postArrived();
    {
        std::lock_guard lock(linkLock_);
        if (channel_.get() != &channel)
            return; // closed on purpose; CloseLink reports it
        retired_ = std::move(channel_);
        status_ &= ~Z4_STATUS_USABLE;
    }
    failWaiters(&channel);
    postLinkClosed();
}

void Z4Connection::failWaiters(const Z4Channel* channel) {
    {
        std::lock_guard lock(answersLock_);
        // Answers nobody waits for yet die with their link; waiters are told.
        for (auto it = answers_.begin(); it != answers_.end();) {
            AwaitedAnswer& answer = it->second;
            if (answer.channel == channel && !answer.arrived) {
                answer.linkLost = true;
                if (!answer.waiting) {
                    it = answers_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    answerArrived_.notify_all();
}
