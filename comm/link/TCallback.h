#pragma once

#include "LinkSide.h"
#include "Z4SDK.h"

// The events of a middleware link, called on the kit's thread: every received
// message is judged, routed to the libraries that asked for it, decoded when it is a
// push and queued to the workers. It never waits for the UI thread.
class TCallback final : public IConnectionEvents {
public:
    explicit TCallback(const LinkSide& side) : side_(side) {}

    void LinkEstablished(IConnectionInterface* connection) override;
    void LinkClosed(IConnectionInterface* connection) override;
    void PacketArrived(IConnectionInterface* connection, int handle, const void* buffer,
                       int length) override;

private:
    bool IsTradeLink(IConnectionInterface* connection);
    void AnswerServerCheck(IESBMessage& message);

    const LinkSide side_;
};
