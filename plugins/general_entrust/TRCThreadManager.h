#pragma once

#include <memory>

#include "TTradeAnswerThreadProc.h"

// The plug-in's owner of its one answer thread.
class TRCThreadManager {
public:
    void StartWorkers(TTradeAnswerThreadProc::Dispatcher dispatcher);
    // Tells the thread to stop, wakes it, waits for its end and frees it; entries
    // still queued are freed unhandled.
    void StopWorkers();
    TTradeAnswerThreadProc* AnswerThread() const { return answerThread_.get(); }

private:
    std::unique_ptr<TTradeAnswerThreadProc> answerThread_;
};
