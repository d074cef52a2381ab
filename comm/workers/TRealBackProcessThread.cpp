/*
 * Each queued return is turned back into its record by kind and applied through the window on the
 * UI thread, one at a time. The worker waits for each call, so returns reach the window in queue
 * order.
 */
#include "TRealBackProcessThread.h"

#include "IWorkerWindow.h"
#include "QueueRecord.h"

TRealBackProcessThread::~TRealBackProcessThread() {
    stop();
}

void TRealBackProcessThread::ProcessHead(const TQueueNode& node) {
    if (!window_)
        return;
    // The time the entry was queued, not the time it is applied.
    const QString time = QString::fromLatin1(node.time);
    switch (node.kind) {
    case QueueKind::EntrustBack:
        // Capturing by reference relies on the wait: record and time live on this thread's stack.
        // An entry too short for its record is skipped.
        if (const auto record = QueueRecord<TEntrustBackData>(node))
            runOnUiThreadAndWait([&] { window_->ApplyEntrustBack(*record, time); });
        break;
    case QueueKind::TradeBack:
        if (const auto record = QueueRecord<TTradeBackData>(node))
            runOnUiThreadAndWait([&] { window_->ApplyTradeBack(*record, time); });
        break;
    case QueueKind::ConditionPush:
        if (const auto record = QueueRecord<TConditionPushData>(node))
            runOnUiThreadAndWait([&] { window_->ApplyConditionPush(*record); });
        break;
    default:
        break;
    }
}
