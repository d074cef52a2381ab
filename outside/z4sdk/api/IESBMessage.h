#pragma once

#include "IESBTagItem.h"
#include "IZ4Unknown.h"

// Packet types of item 3.
constexpr int Z4_PACKET_REQUEST = 0;
constexpr int Z4_PACKET_ANSWER = 1;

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
