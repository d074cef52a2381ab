/*
 * Accepts links on the loopback interface and takes each through a handshake before its requests
 * are served. The accept thread wraps a socket in a transport, lists a link under a new id and
 * starts its channel, whose callback performs the handshake. Requests reach the message handler
 * with the link's id and the frame's handle, which answer() needs for the reply. Operations on a
 * link look it up by id and fail once it has closed. The handlers and the TLS context are read
 * without a lock, so they must be set before start().
 */
#include "Z4Server.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Z4Challenge.h"
#include "Z4Channel.h"
#include "Z4Errors.h"
#include "Z4Hello.h"
#include "Z4PlainTransport.h"
#include "Z4Refusal.h"
#include "Z4ServerTlsContext.h"

namespace {

constexpr auto kHandshakeTime = std::chrono::seconds(10);
constexpr size_t kServerQueueLimit = 100000;

} // namespace

class Z4Server::Impl {
public:
    struct Link final : Z4Channel::Handler {
        Link(Impl& server, Z4LinkId id) : server(server), id(id) {}
        void onFrame(Z4Channel&, Z4Frame&& frame) override {
            // Other frame kinds, and requests when no handler is set, are dropped here without an
            // answer.
            if (frame.kind == Z4FrameKind::Request && server.messageHandler)
                server.messageHandler(id, frame.handle, frame.payload);
        }
        void onClosed(Z4Channel&, int) override { server.linkGone(id); }

        Impl& server;
        const Z4LinkId id;
        Z4HandshakeInfo info; // written by the link's thread before `established`
        std::atomic<bool> established{false};
        std::atomic<bool> closed{false};
        std::shared_ptr<Z4Channel> channel;
    };

    ~Impl() { stop(); }

    int start(uint16_t port);
    void stop();
    void acceptLoop();
    void accepted(Z4Fd fd);
    int runHandshake(Link& link, Z4Channel& channel, Z4Transport& transport, Z4FrameReader& reader);
    void linkGone(Z4LinkId id);
    std::shared_ptr<Link> find(Z4LinkId id) const;

    HandshakeHandler handshakeHandler;
    MessageHandler messageHandler;
    LinkHandler linkUpHandler;
    LinkHandler linkClosedHandler;
    std::unique_ptr<Z4ServerTlsContext> tls;

    Z4Fd listenFd;
    Z4Fd wakeFd;
    uint16_t boundPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    mutable std::mutex linksLock; // guards links, nextLinkId
    std::map<Z4LinkId, std::shared_ptr<Link>> links;
    Z4LinkId nextLinkId = 1;
};

int Z4Server::Impl::start(uint16_t port) {
    listenFd = Z4Fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // The accept loop polls without a timeout, so stop() writes to this descriptor to wake it.
    wakeFd = Z4Fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!listenFd.valid() || !wakeFd.valid())
        return Z4_ERR_NETWORK;
    int one = 1;
    ::setsockopt(listenFd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd.get(), 64) != 0)
        return Z4_ERR_NETWORK;
    socklen_t len = sizeof addr;
    ::getsockname(listenFd.get(), reinterpret_cast<sockaddr*>(&addr), &len);
    // Read back from the socket because port 0 lets the system choose a free one.
    boundPort = ntohs(addr.sin_port);
    acceptThread = std::thread([this] { acceptLoop(); });
    return 0;
}

void Z4Server::Impl::stop() {
    // Set before the wake-up write, so the woken accept thread sees it and leaves its loop.
    stopping = true;
    if (wakeFd.valid()) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd.get(), &one, sizeof one);
    }
    // Joined before the map is emptied, so no link can be added afterwards and missed.
    if (acceptThread.joinable())
        acceptThread.join();
    std::map<Z4LinkId, std::shared_ptr<Link>> closing;
    {
        std::lock_guard lock(linksLock);
        // The links are taken out under the lock but stopped without it, because linkGone() takes
        // the same lock on a link's thread and waiting for that thread here could deadlock. A link
        // whose linkGone() has not yet looked it up then finds no entry, and the closed handler is
        // not called for it.
        closing.swap(links);
    }
    for (auto& [id, link] : closing)
        link->channel->stop();
    // Closed only now because the accept thread was polling this descriptor until it was joined.
    listenFd.reset();
}

void Z4Server::Impl::acceptLoop() {
    while (!stopping) {
        // Rebuilt each round with cleared results, so a poll interrupted by a signal does not lead
        // to an accept.
        pollfd fds[2] = {{listenFd.get(), POLLIN, 0}, {wakeFd.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (stopping)
            return;
        if (fds[0].revents & POLLIN) {
            // A client can vanish between poll and accept; on the non-blocking listening socket
            // that yields an invalid descriptor instead of a hang.
            Z4Fd fd(::accept4(listenFd.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (fd.valid())
                accepted(std::move(fd));
        }
    }
}

void Z4Server::Impl::accepted(Z4Fd fd) {
    z4SetNoDelay(fd.get());
    std::unique_ptr<Z4Transport> transport;
    if (tls)
        transport = tls->wrap(std::move(fd));
    else
        transport = std::make_unique<Z4PlainTransport>(std::move(fd));
    if (!transport)
        return;
    std::shared_ptr<Link> link;
    {
        std::lock_guard lock(linksLock);
        link = std::make_shared<Link>(*this, nextLinkId++);
        // The channel takes the link as its handler by reference, so the link has to exist first
        // and receives its channel afterwards.
        link->channel = std::make_shared<Z4Channel>(std::move(transport), Z4FrameReader(), 30,
                                                    kServerQueueLimit, *link);
        // Listed before the channel starts, so linkGone() finds the entry however early the link
        // fails.
        links.emplace(link->id, link);
    }
    // A raw pointer, because the link owns the channel: a shared one held by the channel's
    // callback would make the two keep each other alive.
    Link* raw = link.get();
    link->channel->start([this, raw](Z4Channel& channel, Z4Transport& t, Z4FrameReader& reader) {
        return runHandshake(*raw, channel, t, reader);
    });
}

int Z4Server::Impl::runHandshake(Link& link, Z4Channel& channel, Z4Transport& transport,
                                 Z4FrameReader& reader) {
    // One deadline spans TLS, challenge, hello and reply, so a slow client gets ten seconds in
    // all, not per step.
    const auto deadline = Z4Clock::now() + kHandshakeTime;
    if (tls) {
        const int rc = tls->accept(transport, deadline, link.info.clientCertSubject);
        if (rc != 0)
            return rc;
        link.info.tls = true;
    }
    Z4Challenge challenge;
    challenge.nonce = z4RandomNonce();
    std::string bytes;
    z4AppendFrame(bytes, Z4FrameKind::Challenge, 0, challenge.encode());
    int rc = z4TransportWriteAll(transport, bytes, deadline, Z4_ERR_HANDSHAKE_TIMEOUT);
    if (rc != 0)
        return rc;
    Z4Frame frame;
    rc = z4TransportReadFrame(transport, reader, deadline, Z4_ERR_HANDSHAKE_TIMEOUT, frame);
    if (rc != 0)
        return rc;
    const auto hello = Z4Hello::decode(frame.payload);
    if (frame.kind != Z4FrameKind::Hello || !hello)
        return Z4_ERR_PROTOCOL;

    link.info.link = link.id;
    link.info.loginName = hello->loginName;
    link.info.safeLevel = hello->safeLevel;
    link.info.heartbeatSeconds = hello->heartbeatSeconds;
    link.info.nonce = challenge.nonce;
    link.info.proof = hello->proof;
    // Checking the proof is left to the handler, which receives it with this link's nonce. Without
    // a handler, every hello that decodes is accepted.
    const Z4HandshakeDecision decision =
        handshakeHandler ? handshakeHandler(link.info) : Z4HandshakeDecision::accepted();

    bytes.clear();
    if (!decision.accept) {
        z4AppendFrame(bytes, Z4FrameKind::Refuse, 0,
                      Z4Refusal{decision.reason, decision.text}.encode());
        // The result is ignored because the link ends as refused whether or not the client gets
        // the reason.
        z4TransportWriteAll(transport, bytes, deadline, Z4_ERR_HANDSHAKE_TIMEOUT);
        return Z4_ERR_HANDSHAKE_REFUSED;
    }
    // Established before the client hears so: once its OpenLink returns, the link is listed here.
    channel.setHeartbeatSeconds(hello->heartbeatSeconds);
    // Set after the info is complete: find() returns only established links, so linkInfo() never
    // copies a half-written record.
    link.established = true;
    if (linkUpHandler)
        linkUpHandler(link.id);
    z4AppendFrame(bytes, Z4FrameKind::Welcome, 0, {});
    // If this write fails, the link already counts as established, so linkGone() still reports the
    // close of a link whose start was announced.
    return z4TransportWriteAll(transport, bytes, deadline, Z4_ERR_HANDSHAKE_TIMEOUT);
}

void Z4Server::Impl::linkGone(Z4LinkId id) {
    // The link stays listed until its report is done, so that stop() waits for
    // this thread instead of freeing the server under it.
    std::shared_ptr<Link> link;
    {
        std::lock_guard lock(linksLock);
        auto it = links.find(id);
        if (it == links.end())
            return;
        link = it->second;
    }
    // Set before the handler runs, so find() already refuses the link while it is still in the
    // map.
    link->closed = true;
    // A link that failed before it was established was never announced, so its end is not reported
    // either.
    if (link->established && linkClosedHandler)
        linkClosedHandler(id);
    std::lock_guard lock(linksLock);
    links.erase(id);
}

// The shared pointer keeps the link and its channel alive for the caller after the lock is
// released, even if linkGone() erases the entry meanwhile.
std::shared_ptr<Z4Server::Impl::Link> Z4Server::Impl::find(Z4LinkId id) const {
    std::lock_guard lock(linksLock);
    auto it = links.find(id);
    if (it == links.end() || !it->second->established || it->second->closed)
        return nullptr;
    return it->second;
}

Z4Server::Z4Server() : impl_(std::make_shared<Impl>()) {}
Z4Server::~Z4Server() {
    impl_->stop();
}

void Z4Server::setHandshakeHandler(HandshakeHandler handler) {
    impl_->handshakeHandler = std::move(handler);
}
void Z4Server::setMessageHandler(MessageHandler handler) {
    impl_->messageHandler = std::move(handler);
}
void Z4Server::setLinkUpHandler(LinkHandler handler) {
    impl_->linkUpHandler = std::move(handler);
}
void Z4Server::setLinkClosedHandler(LinkHandler handler) {
    impl_->linkClosedHandler = std::move(handler);
}

int Z4Server::setTls(const Z4ServerTls& tls) {
    // Built aside and moved in only on success, so a failed call leaves the earlier setting in
    // place.
    std::unique_ptr<Z4ServerTlsContext> context;
    const int rc = Z4ServerTlsContext::create(tls, context);
    if (rc == 0)
        impl_->tls = std::move(context);
    return rc;
}

int Z4Server::start(uint16_t port) {
    return impl_->start(port);
}
uint16_t Z4Server::port() const {
    return impl_->boundPort;
}
void Z4Server::stop() {
    impl_->stop();
}

bool Z4Server::answer(Z4LinkId link, uint32_t handle, std::string_view packet,
                      std::chrono::milliseconds delay) {
    auto l = impl_->find(link);
    if (!l)
        return false;
    // A zero or negative delay sends at once. sendLater() already gives a bool, while send() gives
    // a code in which 0 means success.
    if (delay.count() > 0)
        return l->channel->sendLater(delay, Z4FrameKind::Answer, handle, packet);
    return l->channel->send(Z4FrameKind::Answer, handle, packet) == 0;
}

bool Z4Server::push(Z4LinkId link, std::string_view packet) {
    auto l = impl_->find(link);
    return l && l->channel->send(Z4FrameKind::Push, 0, packet) == 0;
}

bool Z4Server::dropLink(Z4LinkId link) {
    auto l = impl_->find(link);
    if (!l)
        return false;
    // Called without the links lock, as in stop(). The link stays listed here, so its linkGone()
    // can still find and report it.
    l->channel->stop();
    return true;
}

bool Z4Server::setHeartbeatsPaused(Z4LinkId link, bool paused) {
    auto l = impl_->find(link);
    if (!l)
        return false;
    l->channel->setHeartbeatsPaused(paused);
    return true;
}

std::vector<Z4LinkId> Z4Server::links() const {
    std::vector<Z4LinkId> ids;
    std::lock_guard lock(impl_->linksLock);
    // The same test as in find(), applied at one moment: a link may close before the caller uses
    // its id, so later calls can still fail.
    for (const auto& [id, link] : impl_->links)
        if (link->established && !link->closed)
            ids.push_back(id);
    return ids;
}

std::optional<Z4HandshakeInfo> Z4Server::linkInfo(Z4LinkId link) const {
    auto l = impl_->find(link);
    if (!l)
        return std::nullopt;
    return l->info;
}
