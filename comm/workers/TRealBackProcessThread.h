#pragma once

#include "TBaseProessThread.h"

class IWorkerWindow;

// The return worker: order-status returns, fills and condition pushes, applied on the
// UI thread.
class TRealBackProcessThread final : public TBaseProessThread {
public:
    explicit TRealBackProcessThread(IWorkerWindow* window) : window_(window) {}
    ~TRealBackProcessThread() override;

    bool EnqueueBack(const void* data, int length, QueueKind kind) {
        return Enqueue(data, length, kind);
    }

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    IWorkerWindow* window_;
};
