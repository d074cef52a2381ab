#pragma once

#include "TBaseProessThread.h"

class IWorkerWindow;

// The quote worker: each quote or combination quote is applied on the UI thread, in
// order, the worker waiting until it is done. The quotes waiting when the worker hands
// over go to the UI thread together, so that under load the UI thread takes them in one
// pass and repaints once for them.
class TMarketPriceProessThread final : public TBaseProessThread {
public:
    // Bounds one hand-over, so that the UI thread keeps answering under a flood of quotes.
    static constexpr int MostPerHandover = 1000;

    explicit TMarketPriceProessThread(IWorkerWindow* window) : window_(window) {}
    ~TMarketPriceProessThread() override;

protected:
    void processNext() override;
    // UI thread.
    void ProcessHead(const TQueueNode& node) override;

private:
    IWorkerWindow* window_;
};
