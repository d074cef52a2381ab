#pragma once

#include "TBaseProessThread.h"

class IWorkerWindow;

// The quote worker: each quote or combination quote is applied on the UI thread.
class TMarketPriceProessThread final : public TBaseProessThread {
public:
    explicit TMarketPriceProessThread(IWorkerWindow* window) : window_(window) {}
    ~TMarketPriceProessThread() override;

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    IWorkerWindow* window_;
};
