#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "TArbitHqData.h"
#include "TBaseProessThread.h"
#include "THqData.h"

class IWorkerWindow;

// The quote worker: quotes and combination quotes are applied on the UI thread, the
// worker waiting until it is done. The worker takes what is queued, keeps the newest
// record of each contract, and hands those over together: under a flood of quotes the
// UI thread applies each contract once per hand-over instead of every quote, as the
// screen could show no more, and the queue is emptied as fast as it fills.
class TMarketPriceProessThread final : public TBaseProessThread {
public:
    // Bounds the entries taken for one hand-over, so that a flood is still shown as it
    // goes.
    static constexpr int MostPerHandover = 20000;

    explicit TMarketPriceProessThread(IWorkerWindow* window) : window_(window) {}
    ~TMarketPriceProessThread() override;

protected:
    void processNext() override;
    // Worker thread: keeps the entry's record for the next hand-over.
    void ProcessHead(const TQueueNode& node) override;

private:
    // UI thread: the kept records, quotes first, each contract in the order it first came.
    void applyTaken();

    IWorkerWindow* window_;
    // Worker thread, and the UI thread while the worker waits for it.
    std::vector<THqData> quotes_;
    std::unordered_map<std::string, std::size_t> quoteAt_;
    std::vector<TArbitHqData> arbitQuotes_;
    std::unordered_map<std::string, std::size_t> arbitAt_;
};
