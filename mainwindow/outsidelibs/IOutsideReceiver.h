#pragma once

#include "IReceiveForwarding.h"
#include "ReceiveModes.h"

struct TConditionPushData;

// The outside libraries as the links' receiving side reaches them: forwarded pushes and
// answers, and the libraries' part of the receive modes. Called on the kit's thread
// unless said otherwise.
class IOutsideReceiver {
public:
    using OutsideLibrary = IReceiveForwarding::OutsideLibrary;

    virtual ~IOutsideReceiver() = default;

    virtual void ForwardToClientCondition(const void* data, int length, int kind) = 0;
    virtual void ServerConditionAnswer(const void* body, int length, int functionNo,
                                       int returnCode) = 0;
    virtual void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                               int flag) = 0;
    // On the UI thread: a condition push the return worker handled.
    virtual void ApplyConditionPush(const TConditionPushData& record) = 0;
    // The bound libraries and what they want, into `modes`.
    virtual void AddReceiveModes(ReceiveModes& modes) const = 0;
};
