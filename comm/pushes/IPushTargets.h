#pragma once

#include <cstdint>

#include <QString>

#include "OrderMatchKey.h"
#include "QueueKind.h"

// Where the main window takes the decoded push records: the quote and return workers,
// the system-message list and the orders waiting for their fate, and whose returns are
// its own. Called on the kit's thread; nothing here may wait for the UI thread.
class IPushTargets {
public:
    virtual ~IPushTargets() = default;

    // The trimmed fund account of the login record as a number; 0 when not numeric.
    virtual int FundAccountNumber() const = 0;

    // The quote and return workers (copies are taken).
    virtual void EnqueueQuote(const void* data, int length, QueueKind kind) = 0;
    virtual void EnqueueBack(const void* data, int length, QueueKind kind) = 0;

    // Appended under the list's lock; the system timer drains it.
    virtual void AppendSystemMessage(const QString& entry) = 0;

    // A status push of an order, whoever's: the order reached the exchange. `status` is
    // the push's status character.
    virtual void OrderStatusPushed(std::int32_t entrustNo, const OrderMatchKey& key, char status) {
        (void)entrustNo;
        (void)key;
        (void)status;
    }
};
