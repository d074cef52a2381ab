/*
 * Text requests are queued as bytes and rebuilt as strings for ProcessRequest.
 */
#include "TRequestProessThread.h"

#include <cstring>

bool TRequestProessThread::AddRequest(const std::string& text, bool withNul) {
    return Enqueue(text.c_str(), static_cast<int>(text.size() + (withNul ? 1 : 0)),
                   QueueKind::Request);
}

void TRequestProessThread::ProcessHead(const TQueueNode& node) {
    if (!node.data || node.length <= 0)
        return;
    // The length bounds the search, since a request may have been queued without a NUL.
    ProcessRequest(std::string(node.data.get(),
                               strnlen(node.data.get(), static_cast<std::size_t>(node.length))));
}
