#pragma once

#include "IConnectionEvents.h"
#include "IZ4Unknown.h"

// Usable link: the handshake with the server was acknowledged.
constexpr int Z4_STATUS_USABLE = 0x20;

// SendPacket flags.
constexpr int Z4_SEND_WAIT_ANSWER = 0; // the caller fetches the answer with ReceivePacket
constexpr int Z4_SEND_ASYNC = 1;       // the answer arrives through PacketArrived

class IConnectionInterface : public IZ4Unknown {
public:
    // 0 = success. The events object must outlive the connection's use of it.
    virtual int RegisterCallback(IConnectionEvents* events) = 0;
    // Connects, runs the handshake and waits for its acknowledgement; 0 = success.
    virtual int OpenLink(int timeoutMs) = 0;
    virtual int CloseLink() = 0;
    // Thread-safe. A handle above 0 when accepted, an error code otherwise.
    virtual int SendPacket(const void* buffer, int length, int flag) = 0;
    // 0 = the answer of a request sent with flag 0. The buffer is the kit's and
    // stays valid until the calling thread's next ReceivePacket.
    virtual int ReceivePacket(int handle, void** buffer, int* length, int timeoutMs,
                              int reserved) = 0;
    virtual int StatusFlags() = 0;
    virtual const char* ErrorText(int code) = 0;
    virtual int LastConnectError() = 0;

protected:
    ~IConnectionInterface() = default;
};
