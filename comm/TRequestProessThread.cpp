/*
 * Queues text requests with their explicit length and hands each one, on the worker's side, to the
 * handler installed at that moment.
 */
#include "TRequestProessThread.h"

TRequestProessThread::~TRequestProessThread() {
    stop();
}

void TRequestProessThread::SetHandler(Handler handler) {
    std::lock_guard guard(handlerLock_);
    handler_ = std::move(handler);
}

bool TRequestProessThread::AddRequest(const std::string& request) {
    return Enqueue(request.data(), static_cast<int>(request.size()), QueueKind::Request);
}

void TRequestProessThread::ProcessHead(const TQueueNode& node) {
    Handler handler;
    {
        // The handler is copied under the lock and called after its release, so it may itself call
        // SetHandler without deadlock.
        std::lock_guard guard(handlerLock_);
        handler = handler_;
    }
    if (handler)
        handler(
            std::string(node.data ? node.data.get() : "", static_cast<std::size_t>(node.length)));
}
