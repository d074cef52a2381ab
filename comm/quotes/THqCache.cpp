/*
 * Keeps the latest record per code in a deque, with a hash map from lower-cased code to position.
 * The Put methods add or overwrite under one mutex, and the public readers take the same mutex and
 * call the helpers ending in Locked, which expect it to be held already; std::mutex cannot be
 * locked twice by one thread. ArbitSpread combines both stores, deriving a combination's prices
 * from the quotes of its legs and writing them to the caller's record, not to the cache.
 */
#include "THqCache.h"

#include <algorithm>
#include <cstring>

namespace {

struct Legs {
    std::string_view first;
    std::string_view second;
};

// Leg 1 stands before the first "&" (the word after a prefix word when a blank
// is there), leg 2 between the first and a second "&".
Legs LegsOf(std::string_view code) {
    // "SPD a1105&a1109" gives a1105 and a1109; a code without "&" leaves the second leg empty. The
    // views point into the text passed in, which must outlive them.
    Legs legs;
    const auto amp = code.find('&');
    std::string_view head = code.substr(0, amp);
    if (const auto blank = head.find(' '); blank != std::string_view::npos) {
        head = head.substr(blank + 1);
        head = head.substr(0, head.find(' '));
    }
    legs.first = head;
    if (amp != std::string_view::npos) {
        std::string_view tail = code.substr(amp + 1);
        legs.second = tail.substr(0, tail.find('&'));
    }
    return legs;
}

// Folds ASCII letters only, like KeyOf, so both ways of comparing codes agree.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// A code that fills the whole field has no NUL, and then the full width is taken.
std::string_view THqCache::CodeOf(const char* field, std::size_t width) {
    const void* nul = std::memchr(field, 0, width);
    return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width};
}

std::string THqCache::KeyOf(std::string_view code) {
    std::string key(code);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return key;
}

void THqCache::PutQuote(const THqData& quote) {
    std::string key = KeyOf(CodeOf(quote.ContractCode, sizeof quote.ContractCode));
    std::lock_guard lock(recordsLock_);
    // The current size is the position push_back fills next, so index and deque must grow together
    // under the lock. For a known key try_emplace changes nothing and returns the old position. A
    // deque keeps references to its elements valid when it grows at the end, which the pointers
    // handed out rely on.
    const auto [it, added] = quoteIndex_.try_emplace(std::move(key), quotes_.size());
    if (added)
        quotes_.push_back(quote);
    else
        quotes_[it->second] = quote;
}

void THqCache::PutArbitQuote(const TArbitHqData& quote) {
    std::string key = KeyOf(CodeOf(quote.ArbitCode, sizeof quote.ArbitCode));
    std::lock_guard lock(recordsLock_);
    const auto [it, added] = arbitIndex_.try_emplace(std::move(key), arbitQuotes_.size());
    if (added)
        arbitQuotes_.push_back(quote);
    else
        arbitQuotes_[it->second] = quote;
}

const THqData* THqCache::QuoteLocked(std::string_view code) const {
    const auto it = quoteIndex_.find(KeyOf(code));
    return it == quoteIndex_.end() ? nullptr : &quotes_[it->second];
}

const TArbitHqData* THqCache::ArbitLocked(std::string_view code) const {
    const auto it = arbitIndex_.find(KeyOf(code));
    return it == arbitIndex_.end() ? nullptr : &arbitQuotes_[it->second];
}

const TArbitHqData* THqCache::FindArbitLocked(std::string_view code) const {
    if (const TArbitHqData* exact = ArbitLocked(code))
        return exact;
    // Without "&" the code is no combination, and the scan over all records is spared.
    if (code.find('&') == std::string_view::npos)
        return nullptr;
    // A whole-code match behind the prefix word, never a mere substring: "a1105&a110"
    // must not find "SPD a1105&a1109".
    const TArbitHqData* found = nullptr;
    // Runs to the end so that the last match wins. Overwriting keeps a record's place, so this is
    // the newest inserted, not the most recently updated.
    for (const TArbitHqData& record : arbitQuotes_) {
        const std::string_view stored = CodeOf(record.ArbitCode, sizeof record.ArbitCode);
        const auto blank = stored.find(' ');
        if (blank != std::string_view::npos && SameText(stored.substr(blank + 1), code))
            found = &record;
    }
    return found;
}

const THqData* THqCache::GetQuote(std::string_view code) const {
    // The lock covers the lookup, not later reads through the returned pointer.
    std::lock_guard lock(recordsLock_);
    return QuoteLocked(code);
}

const TArbitHqData* THqCache::GetArbitQuote(std::string_view code) const {
    std::lock_guard lock(recordsLock_);
    return ArbitLocked(code);
}

const TArbitHqData* THqCache::FindArbitQuote(std::string_view code) const {
    std::lock_guard lock(recordsLock_);
    return FindArbitLocked(code);
}

bool THqCache::CopyQuote(std::string_view code, THqData& out) const {
    std::lock_guard lock(recordsLock_);
    const THqData* stored = QuoteLocked(code);
    // On a miss the caller's record is left untouched.
    if (stored)
        out = *stored;
    return stored != nullptr;
}

std::size_t THqCache::QuoteCount() const {
    std::lock_guard lock(recordsLock_);
    return quotes_.size();
}

std::size_t THqCache::ArbitQuoteCount() const {
    std::lock_guard lock(recordsLock_);
    return arbitQuotes_.size();
}

double THqCache::ArbitSpread(TArbitHqData& record, bool fresh) const {
    std::lock_guard lock(recordsLock_);
    // A copy, so that the leg views do not point into the record, which may be overwritten below.
    const std::string code(CodeOf(record.ArbitCode, sizeof record.ArbitCode));
    const Legs legs = LegsOf(code);
    const THqData* q1 = QuoteLocked(legs.first);
    const THqData* q2 = legs.second.empty() ? nullptr : QuoteLocked(legs.second);
    // Unless fresh is set, the stored combination replaces the caller's record first. This happens
    // even when a leg is missing and 0 is returned.
    if (!fresh)
        if (const TArbitHqData* stored = FindArbitLocked(code); stored && stored != &record)
            record = *stored;
    if (!q1 || !q2)
        return 0;

    // Both sides are compared with the prices as they stood before any derived value was written.
    const TArbitHqData previous = record;
    // Also 0 when either last price is not positive, so 0 does not by itself mean equal prices.
    const double result =
        q1->CurrentPrice > 0 && q2->CurrentPrice > 0 ? q1->CurrentPrice - q2->CurrentPrice : 0;

    // Buying the combination's counterpart takes leg 1's bid and leg 2's ask: 3000 for 5 lots and
    // 2950 for 8 derive 50 for 5 lots. A previous buy price of 45 becomes 50 with 5 lots, one of
    // 50 with 4 lots grows to 9, and one of 55 stays.
    if (q1->BuyPrice1 > 0 && q2->SellPrice1 > 0) {
        const double derived = q1->BuyPrice1 - q2->SellPrice1;
        const std::int32_t volume = std::min(q1->BuyAmount1, q2->SellAmount1);
        if (previous.BuyAmount <= 0 || derived > previous.BuyPrice) {
            record.BuyPrice = derived;
            record.BuyAmount = volume;
        } else if (derived == previous.BuyPrice) {
            record.BuyAmount = volume + previous.BuyAmount;
        }
    }
    // The mirror case, where the lower price is better: an ask of 3002 for 3 and a bid of 2948 for
    // 6 derive 54 for 3 lots, replacing a previous 60 but not a 52.
    if (q1->SellPrice1 > 0 && q2->BuyPrice1 > 0) {
        const double derived = q1->SellPrice1 - q2->BuyPrice1;
        const std::int32_t volume = std::min(q1->SellAmount1, q2->BuyAmount1);
        if (previous.SellAmount <= 0 || derived < previous.SellPrice) {
            record.SellPrice = derived;
            record.SellAmount = volume;
        } else if (derived == previous.SellPrice) {
            record.SellAmount = volume + previous.SellAmount;
        }
    }
    return result;
}
