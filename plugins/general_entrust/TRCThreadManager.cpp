/*
 * Starts and ends the plug-in's answer thread; StopWorkers may be called twice, or before any
 * start, without effect.
 */
#include "TRCThreadManager.h"

void TRCThreadManager::StartWorkers(TTradeAnswerThreadProc::Dispatcher dispatcher) {
    answerThread_ = std::make_unique<TTradeAnswerThreadProc>(std::move(dispatcher));
}

void TRCThreadManager::StopWorkers() {
    if (!answerThread_)
        return;
    answerThread_->stop();
    answerThread_.reset();
}
