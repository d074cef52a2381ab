#pragma once

#include "TBaseProessThread.h"

class IWorkerWindow;

// The answer worker: each answer body is read and dispatched on the UI thread.
class TTradeAnswerThreadProc final : public TBaseProessThread {
public:
    explicit TTradeAnswerThreadProc(IWorkerWindow* window) : window_(window) {}
    ~TTradeAnswerThreadProc() override;

    bool EnqueueAnswer(const void* data, int length, int functionNo, int returnCode) {
        return EnqueueEntry(data, length, QueueKind::Answer, functionNo, returnCode);
    }

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    IWorkerWindow* window_;
};
