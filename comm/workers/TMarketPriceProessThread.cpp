#include "TMarketPriceProessThread.h"

#include "IWorkerWindow.h"
#include "QueueRecord.h"

TMarketPriceProessThread::~TMarketPriceProessThread() {
    stop();
}

void TMarketPriceProessThread::processNext() {
    if (!window_) {
        ProcessQueued(MostPerHandover);
        return;
    }
    runOnUiThreadAndWait([this] { ProcessQueued(MostPerHandover); });
}

void TMarketPriceProessThread::ProcessHead(const TQueueNode& node) {
    if (!window_)
        return;
    if (node.kind == QueueKind::Quote) {
        if (const auto record = QueueRecord<THqData>(node))
            window_->ApplyQuote(*record);
    } else if (node.kind == QueueKind::ArbitQuote) {
        if (const auto record = QueueRecord<TArbitHqData>(node))
            window_->ApplyArbitQuote(*record);
    }
}
