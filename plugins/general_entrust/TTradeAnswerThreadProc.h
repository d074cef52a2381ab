#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "TBaseProessThread.h"

class TBizUnpacker;

// The answer thread: hands each queued answer to the UI thread, opens it there as a
// packet and gives it to the dispatcher. An entry that is no packet (a quote push) or
// whose handler fails is dropped without a report.
class TTradeAnswerThreadProc final : public TBaseProessThread {
public:
    using Dispatcher =
        std::function<void(int code, int flag, const QString& time, TBizUnpacker& reader)>;

    explicit TTradeAnswerThreadProc(Dispatcher dispatcher);
    ~TTradeAnswerThreadProc() override;

    // What the UI thread runs for one entry: the payload opened as a packet and given
    // to the dispatcher; an entry that is no packet, or whose handler fails, is dropped.
    static void HandOverAnswer(const Dispatcher& dispatcher, const AnswerQueueNode& node);

protected:
    void HandOver(const AnswerQueueNode& node) override;

private:
    Dispatcher dispatcher_;
};
