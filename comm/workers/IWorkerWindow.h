#pragma once

#include <QString>

#include "PushRecords.h"

class TBizUnpacker;

// The window work of the quote, return and answer workers. Every call runs on the UI
// thread while the worker waits, so the record stays valid for the whole call.
class IWorkerWindow {
public:
    virtual ~IWorkerWindow() = default;
    virtual void ApplyQuote(const THqData& record) = 0;
    virtual void ApplyArbitQuote(const TArbitHqData& record) = 0;
    virtual void ApplyEntrustBack(const TEntrustBackData& record, const QString& time) = 0;
    virtual void ApplyTradeBack(const TTradeBackData& record, const QString& time) = 0;
    virtual void ApplyConditionPush(const TConditionPushData& record) = 0;
    virtual void DispatchAnswer(int functionNo, int returnCode, const QString& time,
                                TBizUnpacker& reader) = 0;
};
