/*
 * Takes quote records off the worker's queue and applies them to the window, each one finished on
 * the UI thread before the next is handled.
 */
#include "TMarketPriceProessThread.h"

#include "IWorkerWindow.h"
#include "QueueRecord.h"

TMarketPriceProessThread::~TMarketPriceProessThread() {
    stop();
}

void TMarketPriceProessThread::ProcessHead(const TQueueNode& node) {
    if (!window_)
        return;
    if (node.kind == QueueKind::Quote) {
        // The lambda borrows record by reference, which works only because this call waits for it
        // to run.
        if (const auto record = QueueRecord<THqData>(node))
            runOnUiThreadAndWait([&] { window_->ApplyQuote(*record); });
    } else if (node.kind == QueueKind::ArbitQuote) {
        if (const auto record = QueueRecord<TArbitHqData>(node))
            runOnUiThreadAndWait([&] { window_->ApplyArbitQuote(*record); });
    }
}
