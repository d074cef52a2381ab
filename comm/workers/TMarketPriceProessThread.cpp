#include "TMarketPriceProessThread.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include <QTimer>

#include "IWorkerWindow.h"
#include "QueueRecord.h"
#include "UiThread.h"

namespace {

// A record's code as its fixed field holds it, up to the first NUL.
template <std::size_t N> std::string codeOf(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The newest record of each code replaces the one kept, in the place it first took.
template <typename Record>
void keep(std::vector<Record>& kept, std::unordered_map<std::string, std::size_t>& at,
          const Record& record, std::string code) {
    const auto [slot, fresh] = at.try_emplace(std::move(code), kept.size());
    if (fresh)
        kept.push_back(record);
    else
        kept[slot->second] = record;
}

// Moves up to `most` of the oldest records kept to `taken` (which is empty); those left
// keep their order and their places are counted anew.
template <typename Record, typename CodeOf>
void takeOldest(std::vector<Record>& kept, std::unordered_map<std::string, std::size_t>& at,
                std::vector<Record>& taken, std::size_t most, CodeOf code) {
    if (kept.size() <= most) {
        kept.swap(taken);
        at.clear();
        return;
    }
    taken.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(most));
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(most));
    at.clear();
    for (std::size_t i = 0; i < kept.size(); ++i)
        at.emplace(code(kept[i]), i);
}

template <typename Record> bool wholeRecord(const void* data, int length) {
    return data && length >= static_cast<int>(sizeof(Record));
}

} // namespace

// One hand-over at a time: the worker fills it only while `inFlight` is false, the UI
// thread only reads it while it is true. The next one goes no sooner than a frame of the
// screen after this one was posted: what comes meanwhile waits coalesced by contract,
// so a steady stream costs the UI thread one hand-over a frame, not one a quote.
struct TMarketPriceProessThread::Handover
    : std::enable_shared_from_this<TMarketPriceProessThread::Handover> {
    static constexpr std::chrono::milliseconds Frame{16};

    std::atomic<bool> inFlight{false};
    std::chrono::steady_clock::time_point postedAt; // written by the worker before posting
    std::vector<THqData> quotes;
    std::vector<TArbitHqData> arbitQuotes;

    std::mutex applyLock; // guards window and worker: cleared when the worker goes
    IWorkerWindow* window = nullptr;
    TMarketPriceProessThread* worker = nullptr;

    // UI thread. One record that throws is dropped; the others still go on screen. The
    // legs' quotes go first, so a combination's spread is taken from its legs' newest.
    void apply() {
        {
            std::lock_guard guard(applyLock);
            if (window) {
                for (const THqData& quote : quotes) {
                    try {
                        window->ApplyQuote(quote);
                    } catch (...) {
                    }
                }
                for (const TArbitHqData& quote : arbitQuotes) {
                    try {
                        window->ApplyArbitQuote(quote);
                    } catch (...) {
                    }
                }
            }
            quotes.clear();
            arbitQuotes.clear();
        }
        const auto due = postedAt + Frame;
        const auto now = std::chrono::steady_clock::now();
        if (now >= due) {
            release();
            return;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        QTimer::singleShot(wait, Qt::PreciseTimer,
                           [self = shared_from_this()] { self->release(); });
    }

    // UI thread: what came meanwhile goes next.
    void release() {
        std::lock_guard guard(applyLock);
        inFlight.store(false);
        if (worker)
            worker->wake();
    }
};

TMarketPriceProessThread::TMarketPriceProessThread(IWorkerWindow* window)
    : window_(window), handover_(std::make_shared<Handover>()) {
    handover_->window = window;
    handover_->worker = this;
}

TMarketPriceProessThread::~TMarketPriceProessThread() {
    {
        // A hand-over still waiting for the UI thread is dropped, as stopped work is.
        std::lock_guard guard(handover_->applyLock);
        handover_->window = nullptr;
        handover_->worker = nullptr;
    }
    stop();
}

bool TMarketPriceProessThread::Enqueue(const void* data, int length, QueueKind kind) {
    THqData quote;
    TArbitHqData arbitQuote;
    if (kind == QueueKind::Quote && wholeRecord<THqData>(data, length)) {
        std::memcpy(&quote, data, sizeof quote);
        keepQuote(quote);
    } else if (kind == QueueKind::ArbitQuote && wholeRecord<TArbitHqData>(data, length)) {
        std::memcpy(&arbitQuote, data, sizeof arbitQuote);
        keepArbitQuote(arbitQuote);
    } else {
        return false;
    }
    // A hand-over in flight wakes the worker once it is done: a wake-up per quote would
    // only cost a switch to a worker that has nothing to do yet.
    if (!handover_->inFlight.load())
        wake();
    return true;
}

void TMarketPriceProessThread::keepQuote(const THqData& record) {
    if (!window_)
        return;
    std::lock_guard guard(waitingLock_);
    keep(quotes_, quoteAt_, record, codeOf(record.ContractCode));
}

void TMarketPriceProessThread::keepArbitQuote(const TArbitHqData& record) {
    if (!window_)
        return;
    std::lock_guard guard(waitingLock_);
    keep(arbitQuotes_, arbitAt_, record, codeOf(record.ArbitCode));
}

bool TMarketPriceProessThread::waiting() const {
    std::lock_guard guard(waitingLock_);
    return !quotes_.empty() || !arbitQuotes_.empty();
}

bool TMarketPriceProessThread::hasWork() {
    return TBaseProessThread::hasWork() ||
           (!handover_->inFlight.load(std::memory_order_acquire) && waiting());
}

void TMarketPriceProessThread::processNext() {
    // Entries that came through the ring join what waits. Not ProcessQueued: it asks
    // hasWork, which is also true for what waits.
    while (TBaseProessThread::hasWork()) {
        try {
            TBaseProessThread::processNext();
        } catch (...) {
        }
    }
    if (handover_->inFlight.load(std::memory_order_acquire))
        return;
    Handover& next = *handover_;
    {
        std::lock_guard guard(waitingLock_);
        if (quotes_.empty() && arbitQuotes_.empty())
            return;
        const std::size_t most = MostPerHandover;
        takeOldest(quotes_, quoteAt_, next.quotes, most,
                   [](const THqData& r) { return codeOf(r.ContractCode); });
        // Combinations go once their legs' quotes have all gone.
        if (quotes_.empty())
            takeOldest(arbitQuotes_, arbitAt_, next.arbitQuotes, most - next.quotes.size(),
                       [](const TArbitHqData& r) { return codeOf(r.ArbitCode); });
    }
    next.postedAt = std::chrono::steady_clock::now();
    next.inFlight.store(true);
    UiThread::post([handover = handover_] { handover->apply(); });
}

void TMarketPriceProessThread::ProcessHead(const TQueueNode& node) {
    if (node.kind == QueueKind::Quote) {
        if (const auto record = QueueRecord<THqData>(node))
            keepQuote(*record);
    } else if (node.kind == QueueKind::ArbitQuote) {
        if (const auto record = QueueRecord<TArbitHqData>(node))
            keepArbitQuote(*record);
    }
}
