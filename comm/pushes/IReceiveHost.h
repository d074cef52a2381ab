#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "OrderMatchKey.h"
#include "QueueKind.h"
#include "ReceiveModes.h"

// What the receive events need of the main window beyond ICommHost: its modes, the
// plug-in and library forwarding points, the worker queues and the system-message
// list. Called on the kit's thread; nothing here may wait for the UI thread.
class IReceiveHost {
public:
    enum class OutsideLibrary { BatchOrder, RealPL, TradeCard };

    virtual ~IReceiveHost() = default;

    virtual ReceiveModes Modes() const = 0;
    // The trimmed fund account of the login record as a number; 0 when not numeric.
    virtual int FundAccountNumber() const = 0;

    // Failed-order reports for the login site.
    virtual void CheckServerLog(const std::string& body, int functionNo, int returnCode) = 0;

    virtual void ForwardToEntrustPlugin(const void* data, int length, int code, int flag) = 0;
    virtual void ForwardToClientCondition(const void* data, int length, int kind) = 0;
    virtual void ServerConditionAnswer(const void* data, int length, int functionNo,
                                       int returnCode) = 0;
    virtual void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                               int flag) = 0;
    // Handed to the UI thread, not waited for.
    virtual void QueryFund() = 0;

    // The quote and return workers (copies are taken).
    virtual void EnqueueQuote(const void* data, int length, QueueKind kind) = 0;
    virtual void EnqueueBack(const void* data, int length, QueueKind kind) = 0;

    // Appended under the list's lock; the system timer drains it.
    virtual void AppendSystemMessage(const QString& entry) = 0;

    // A status push of an order, whoever's: the order reached the exchange.
    virtual void OrderStatusPushed(std::int32_t entrustNo, const OrderMatchKey& key) {
        (void)entrustNo;
        (void)key;
    }
};
