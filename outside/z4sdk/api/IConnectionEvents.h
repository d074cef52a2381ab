#pragma once

#include "IZ4Unknown.h"

class IConnectionInterface;

// Implemented by the kit's user; called on the kit's event thread. The kit holds
// no reference to it: the owner keeps it alive until the connection is released.
class IConnectionEvents : public IZ4Unknown {
public:
    int QueryInterface(int interfaceId, void** object) override;
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }

    virtual void LinkEstablished(IConnectionInterface* connection) = 0;
    virtual void LinkClosed(IConnectionInterface* connection) = 0;
    // Asynchronous answers (handle of the request) and unsolicited messages
    // (handle 0). The buffer is the kit's and valid only during the call.
    virtual void PacketArrived(IConnectionInterface* connection, int handle, const void* buffer,
                               int length) = 0;

protected:
    ~IConnectionEvents() = default;
};

inline int IConnectionEvents::QueryInterface(int interfaceId, void** object) {
    if (!object)
        return Z4_ERR_INVALID_ARGUMENT;
    if (interfaceId == Z4_IID_UNKNOWN || interfaceId == Z4_IID_CONNECTION_EVENTS) {
        *object = this;
        return 0;
    }
    *object = nullptr;
    return Z4_ERR_NO_INTERFACE;
}
