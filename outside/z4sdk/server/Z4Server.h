#pragma once

// The server end of the kit's links, for the test peer: it listens on loopback
// only, runs the handshake, hands every request to a handler and sends answers
// (with the request's handle), unsolicited messages and drops.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Z4HandshakeDecision.h"
#include "Z4HandshakeInfo.h"
#include "Z4ServerTls.h"

class Z4SERVER_API Z4Server {
public:
    using HandshakeHandler = std::function<Z4HandshakeDecision(const Z4HandshakeInfo&)>;
    // On the link's own thread; the packet is valid during the call.
    using MessageHandler =
        std::function<void(Z4LinkId link, uint32_t handle, std::string_view packet)>;
    using LinkHandler = std::function<void(Z4LinkId link)>;

    Z4Server();
    ~Z4Server();
    Z4Server(const Z4Server&) = delete;
    Z4Server& operator=(const Z4Server&) = delete;

    // Set before start. Without a handshake handler every handshake is accepted.
    void setHandshakeHandler(HandshakeHandler handler);
    void setMessageHandler(MessageHandler handler);
    void setLinkUpHandler(LinkHandler handler);
    void setLinkClosedHandler(LinkHandler handler);
    // TLS on every link; a kit error code when the files do not load.
    int setTls(const Z4ServerTls& tls);

    // Listens on 127.0.0.1 (port 0: a free one); 0 or a kit error code.
    int start(uint16_t port = 0);
    uint16_t port() const;
    void stop();

    // False when the link is gone or its queue is full. A delay holds the answer back.
    bool answer(Z4LinkId link, uint32_t handle, std::string_view packet,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    bool push(Z4LinkId link, std::string_view packet);
    bool dropLink(Z4LinkId link);
    // A paused link sends no heartbeats, so its client finds it silent.
    bool setHeartbeatsPaused(Z4LinkId link, bool paused);

    // Links whose handshake was accepted and that are still open.
    std::vector<Z4LinkId> links() const;
    std::optional<Z4HandshakeInfo> linkInfo(Z4LinkId link) const;

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};
