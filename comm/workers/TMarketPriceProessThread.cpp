#include "TMarketPriceProessThread.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include <QThread>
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

// The UI thread takes what waits itself, on a timer of a frame that runs while quotes
// come: a steady stream costs the UI thread one wake-up a frame and the worker none. The
// first quote after a quiet spell is posted for at once; a frame that finds nothing
// stops the timer until the next one.
struct TMarketPriceProessThread::Handover
    : std::enable_shared_from_this<TMarketPriceProessThread::Handover> {
    static constexpr std::chrono::milliseconds Frame{16};

    // True from the post of the first quote after a quiet spell until a frame finds
    // nothing: who turns it on posts the tick, so there is never more than one chain.
    std::atomic<bool> ticking{false};

    std::mutex applyLock; // guards window, worker and the frame timer's life
    IWorkerWindow* window = nullptr;
    TMarketPriceProessThread* worker = nullptr;
    QTimer* frame = nullptr;               // UI thread's; made by the first tick
    std::vector<THqData> quotes;           // UI thread: this tick's
    std::vector<TArbitHqData> arbitQuotes; // UI thread: this tick's
    bool applying = false; // UI thread: a window that runs a nested loop skips its frames

    // With applyLock held, never from the timer's own tick.
    void dropFrame() {
        if (!frame)
            return;
        if (QThread::currentThread() == frame->thread())
            delete frame;
        else
            frame->deleteLater();
        frame = nullptr;
    }

    // Any thread, after a record was kept.
    void arm() {
        if (ticking.load() || ticking.exchange(true))
            return;
        UiThread::post([self = shared_from_this()] { self->tick(); });
    }

    // UI thread. One record that throws is dropped; the others still go on screen. The
    // legs' quotes go first, so a combination's spread is taken from its legs' newest.
    void tick() {
        if (applying)
            return;
        std::lock_guard guard(applyLock);
        if (!worker || !window) {
            if (frame)
                frame->stop();
            return;
        }
        for (;;) {
            worker->takeWaiting(quotes, arbitQuotes);
            if (!quotes.empty() || !arbitQuotes.empty())
                break;
            // A quote kept after the take but before this sees the flag down posts a tick
            // of its own; one kept before it is found here.
            ticking.store(false);
            if (!worker->waiting() || ticking.exchange(true)) {
                if (frame)
                    frame->stop();
                return;
            }
        }
        applying = true;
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
        applying = false;
        quotes.clear();
        arbitQuotes.clear();
        if (!frame) {
            frame = new QTimer;
            frame->setTimerType(Qt::PreciseTimer);
            frame->setInterval(Frame);
            QObject::connect(frame, &QTimer::timeout, [weak = weak_from_this()] {
                if (const auto self = weak.lock())
                    self->tick();
            });
        }
        if (!frame->isActive())
            frame->start();
    }
};

TMarketPriceProessThread::TMarketPriceProessThread(IWorkerWindow* window)
    : window_(window), handover_(std::make_shared<Handover>()) {
    handover_->window = window;
    handover_->worker = this;
}

TMarketPriceProessThread::~TMarketPriceProessThread() {
    {
        // A tick still waiting for the UI thread applies nothing, as stopped work is dropped.
        std::lock_guard guard(handover_->applyLock);
        handover_->window = nullptr;
        handover_->worker = nullptr;
        handover_->dropFrame();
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
    // The UI thread takes what waits: the worker need not wake for it.
    if (window_)
        handover_->arm();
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

void TMarketPriceProessThread::takeWaiting(std::vector<THqData>& quotes,
                                           std::vector<TArbitHqData>& arbitQuotes) {
    std::lock_guard guard(waitingLock_);
    const std::size_t most = MostPerHandover;
    takeOldest(quotes_, quoteAt_, quotes, most,
               [](const THqData& r) { return codeOf(r.ContractCode); });
    // Combinations go once their legs' quotes have all gone.
    if (quotes_.empty())
        takeOldest(arbitQuotes_, arbitAt_, arbitQuotes, most - quotes.size(),
                   [](const TArbitHqData& r) { return codeOf(r.ArbitCode); });
}

void TMarketPriceProessThread::processNext() {
    // Entries that came through the ring join what waits.
    TBaseProessThread::processNext();
    if (window_ && waiting())
        handover_->arm();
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
