#pragma once

// The middleware kit: configurations, connections, messages and their tag
// items. Objects are reference-counted: a factory hands out one reference that
// the caller releases; Z4Ptr does that automatically.

#include <cstdint>

#include "Z4Errors.h"

// Interface ids for QueryInterface.
enum Z4InterfaceId : int {
    Z4_IID_UNKNOWN = 1,
    Z4_IID_CONFIG = 2,
    Z4_IID_CONNECTION = 3,
    Z4_IID_MESSAGE = 4,
    Z4_IID_TAG_ITEM = 5,
    Z4_IID_CONNECTION_EVENTS = 6,
};

// Usable link: the handshake with the server was acknowledged.
constexpr int Z4_STATUS_USABLE = 0x20;

// Packet types of item 3.
constexpr int Z4_PACKET_REQUEST = 0;
constexpr int Z4_PACKET_ANSWER = 1;

class IZ4Unknown {
public:
    // 0 and one more reference in *object when the object offers the interface,
    // Z4_ERR_NO_INTERFACE otherwise.
    virtual int QueryInterface(int interfaceId, void** object) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IZ4Unknown() = default;
};

class IConfigInterface : public IZ4Unknown {
public:
    virtual int SetTextValue(const char* section, const char* entry, const char* text) = 0;
    virtual int SetIntValue(const char* section, const char* entry, int value) = 0;
    // Read back; the text stays valid until the entry changes.
    virtual const char* GetTextValue(const char* section, const char* entry, const char* defaultText) = 0;
    virtual int GetIntValue(const char* section, const char* entry, int defaultValue) = 0;
    // Entries in the order they were first written.
    virtual int EntryCount() = 0;
    virtual int EntryAt(int index, const char** section, const char** entry) = 0;
    virtual int RemoveSection(const char* section) = 0;

protected:
    ~IConfigInterface() = default;
};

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
    virtual void PacketArrived(IConnectionInterface* connection, int handle, const void* buffer, int length) = 0;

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

// SendPacket flags.
constexpr int Z4_SEND_WAIT_ANSWER = 0;  // the caller fetches the answer with ReceivePacket
constexpr int Z4_SEND_ASYNC = 1;        // the answer arrives through PacketArrived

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
    virtual int ReceivePacket(int handle, void** buffer, int* length, int timeoutMs, int reserved) = 0;
    virtual int StatusFlags() = 0;
    virtual const char* ErrorText(int code) = 0;
    virtual int LastConnectError() = 0;

protected:
    ~IConnectionInterface() = default;
};

// One tag of a message; a value per index. Texts and raw values stay valid until
// the item changes. Its references are its message's.
class IESBTagItem : public IZ4Unknown {
public:
    virtual const char* ItemText(int index) = 0;
    virtual int ItemInt(int index) = 0;
    virtual const void* ItemRaw(int* length, int index) = 0;
    virtual int SetItemText(const char* text, int index) = 0;
    virtual int SetItemInt(int value, int index) = 0;
    virtual int SetItemRaw(const void* buffer, int length) = 0;

protected:
    ~IESBTagItem() = default;
};

// A message is used by one thread at a time.
class IESBMessage : public IZ4Unknown {
public:
    // Never null; a tag that is not present reads as empty.
    virtual IESBTagItem* ItemByTag(int tag) = 0;
    virtual int LoadPacket(const void* buffer, int length) = 0;
    // Valid until the message changes.
    virtual const void* PacketBytes(int* length) = 0;
    virtual int PrepareRequest(int packetType, int functionNo) = 0;
    virtual int TurnIntoAnswer() = 0;

protected:
    ~IESBMessage() = default;
};

#define Z4SDK_API __attribute__((visibility("default")))

extern "C" {
Z4SDK_API IConfigInterface* NewConfig();
Z4SDK_API IConnectionInterface* NewConnection(IConfigInterface* config);
Z4SDK_API IESBMessage* NewESBMessage(int reserved);
}
