#pragma once

#include <QString>

#include "PushRecords.h"

// Receives the records of one push message, row by row, on the kit's thread. A record
// is valid only during the call.
class IPushSink {
public:
    virtual ~IPushSink() = default;
    virtual void OnQuote(const THqData& record) = 0;
    virtual void OnArbitQuote(const TArbitHqData& record) = 0;
    virtual void OnEntrustBack(const TEntrustBackData& record) = 0;
    virtual void OnTradeBack(const TTradeBackData& record) = 0;
    // The level digits followed directly by the message text.
    virtual void OnSystemMessage(const QString& entry) = 0;
    virtual void OnConditionPush(const TConditionPushData& record) = 0;
};
