#include "TMarketPriceProessThread.h"

#include <cstring>

#include "IWorkerWindow.h"
#include "QueueRecord.h"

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

} // namespace

TMarketPriceProessThread::~TMarketPriceProessThread() {
    stop();
}

void TMarketPriceProessThread::processNext() {
    ProcessQueued(MostPerHandover);
    if (window_ && (!quotes_.empty() || !arbitQuotes_.empty()))
        runOnUiThreadAndWait([this] { applyTaken(); });
    quotes_.clear();
    quoteAt_.clear();
    arbitQuotes_.clear();
    arbitAt_.clear();
}

void TMarketPriceProessThread::ProcessHead(const TQueueNode& node) {
    if (!window_)
        return;
    if (node.kind == QueueKind::Quote) {
        if (const auto record = QueueRecord<THqData>(node))
            keep(quotes_, quoteAt_, *record, codeOf(record->ContractCode));
    } else if (node.kind == QueueKind::ArbitQuote) {
        if (const auto record = QueueRecord<TArbitHqData>(node))
            keep(arbitQuotes_, arbitAt_, *record, codeOf(record->ArbitCode));
    }
}

void TMarketPriceProessThread::applyTaken() {
    // One record that throws is dropped; the others still go on screen. The legs'
    // quotes go first, so a combination's spread is taken from its legs' newest.
    for (const THqData& quote : quotes_) {
        try {
            window_->ApplyQuote(quote);
        } catch (...) {
        }
    }
    for (const TArbitHqData& quote : arbitQuotes_) {
        try {
            window_->ApplyArbitQuote(quote);
        } catch (...) {
        }
    }
}
