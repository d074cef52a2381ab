#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "IQuoteCache.h"
#include "TArbitHqData.h"
#include "THqData.h"

// The newest quote of every contract and of every combination contract. A store
// under a known key overwrites the record in place, so the pointers handed out
// stay valid and the memory stays flat however many pushes arrive. Keys ignore
// letter case.
class THqCache : public IQuoteCache {
public:
    void PutQuote(const THqData& quote);
    void PutArbitQuote(const TArbitHqData& quote);

    // The record stored under exactly this code, or null. Use the pointer on the
    // thread that stores; other threads copy with CopyQuote.
    const THqData* GetQuote(std::string_view code) const;
    const TArbitHqData* GetArbitQuote(std::string_view code) const;

    // Exact code first; else the newest-inserted combination whose code is this
    // one behind a prefix word and a blank.
    const TArbitHqData* FindArbitQuote(std::string_view code) const;

    // Copies the stored record out under the lock; false when there is none.
    bool CopyQuote(std::string_view code, THqData& out) const;

    // Improves a combination's buy and sell side from its two legs' best prices;
    // returns the legs' last-price spread, 0 when a leg has no quote.
    double ArbitSpread(TArbitHqData& record, bool fresh) const;

    std::size_t QuoteCount() const;
    std::size_t ArbitQuoteCount() const;

    // The key of a fixed-width code field: its text up to the first NUL.
    static std::string_view CodeOf(const char* field, std::size_t width);

private:
    static std::string KeyOf(std::string_view code);
    const THqData* QuoteLocked(std::string_view code) const;
    const TArbitHqData* ArbitLocked(std::string_view code) const;
    const TArbitHqData* FindArbitLocked(std::string_view code) const;

    mutable std::mutex recordsLock_;
    std::deque<THqData> quotes_;
    std::unordered_map<std::string, std::size_t> quoteIndex_;
    std::deque<TArbitHqData> arbitQuotes_; // in insertion order
    std::unordered_map<std::string, std::size_t> arbitIndex_;
};
