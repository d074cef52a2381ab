/*
 * Unpacks each queued answer and hands the open reader to the window on the UI thread; an answer
 * without a window is dropped.
 */
#include "TTradeAnswerThreadProc.h"

#include "BizPacket.h"
#include "IWorkerWindow.h"

TTradeAnswerThreadProc::~TTradeAnswerThreadProc() {
    // Must run here: once this destructor ends, virtual calls no longer reach this ProcessHead.
    stop();
}

void TTradeAnswerThreadProc::ProcessHead(const TQueueNode& node) {
    if (!window_)
        return;
    const char* bytes = node.length > 0 ? node.data.get() : "";
    const auto length = static_cast<std::size_t>(node.length);
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(bytes, length);
    reader->Open(bytes, length);
    const QString time = QString::fromLatin1(node.time);
    runOnUiThreadAndWait(
        [&] { window_->DispatchAnswer(node.functionNo, node.returnCode, time, *reader); });
}
