#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "TArbitHqData.h"
#include "TBaseProessThread.h"
#include "THqData.h"

class IWorkerWindow;

// The quote worker: quotes and combination quotes are applied on the UI thread. A quote
// that arrives while an older one of its contract still waits replaces it in the place
// the older one took, and the UI thread takes what waits together, once a frame while
// quotes come: under a flood it applies each contract once a frame instead of every
// quote, as the screen could show no more. Nobody waits for the UI thread, and what
// waits is bounded by the contracts quoted, however long the UI thread was held up.
class TMarketPriceProessThread final : public TBaseProessThread {
public:
    // Bounds the records of one hand-over, so that a flood is still shown as it goes.
    static constexpr int MostPerHandover = 20000;

    explicit TMarketPriceProessThread(IWorkerWindow* window);
    ~TMarketPriceProessThread() override;

    // Any thread. Quotes and combination quotes wait coalesced by contract; false for
    // another kind or a record cut short, which is dropped.
    bool Enqueue(const void* data, int length, QueueKind kind);

protected:
    void processNext() override;
    // Worker thread: an entry that came through the ring joins what waits.
    void ProcessHead(const TQueueNode& node) override;

private:
    struct Handover;

    void keepQuote(const THqData& record);
    void keepArbitQuote(const TArbitHqData& record);
    bool waiting() const;
    // UI thread: moves the oldest of what waits, up to a hand-over's bound, to the two
    // (which are empty).
    void takeWaiting(std::vector<THqData>& quotes, std::vector<TArbitHqData>& arbitQuotes);

    IWorkerWindow* window_;
    // Between the producers and the UI thread; the UI thread's pending work holds it too.
    std::shared_ptr<Handover> handover_;

    mutable std::mutex waitingLock_; // guards the four below
    std::vector<THqData> quotes_;
    std::unordered_map<std::string, std::size_t> quoteAt_;
    std::vector<TArbitHqData> arbitQuotes_;
    std::unordered_map<std::string, std::size_t> arbitAt_;
};
