/*
 * Carries each queued answer over to the UI thread and waits there until it has been opened and
 * dispatched, so answers are handled one at a time.
 */
#include "TTradeAnswerThreadProc.h"

#include <cstring>

#include "BizPacket.h"

TTradeAnswerThreadProc::TTradeAnswerThreadProc(Dispatcher dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

TTradeAnswerThreadProc::~TTradeAnswerThreadProc() {
    // Stopped here because dispatcher_ and the HandOver override are gone once the base destructor
    // runs.
    stop();
}

void TTradeAnswerThreadProc::HandOver(const AnswerQueueNode& node) {
    runOnUiThreadAndWait([&] { HandOverAnswer(dispatcher_, node); });
}

void TTradeAnswerThreadProc::HandOverAnswer(const Dispatcher& dispatcher,
                                            const AnswerQueueNode& node) {
    try {
        const auto length = static_cast<std::size_t>(node.length);
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(node.data, length);
        reader->Open(node.data, length);
        // The time may fill its array without a terminator, hence the bounded length.
        const QString time =
            QString::fromLatin1(node.time, static_cast<int>(strnlen(node.time, sizeof node.time)));
        if (dispatcher)
            dispatcher(node.code, node.flag, time, *reader);
    } catch (...) {
        // Not a packet, or its handler failed: dropped.
    }
}
