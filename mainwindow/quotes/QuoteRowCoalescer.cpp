/*
 * Puts a quote into the cache before its code joins the pending set, so a drain that takes the
 * code reads that quote or a newer one. Ten pushes of one contract between two drains therefore
 * cost one row write.
 */
#include "QuoteRowCoalescer.h"

#include "THqCache.h"

QuoteRowCoalescer::QuoteRowCoalescer(THqCache& cache, std::function<void()> scheduleDrain)
    : cache_(cache), scheduleDrain_(std::move(scheduleDrain)) {}

void QuoteRowCoalescer::Push(const THqData& quote) {
    cache_.PutQuote(quote);
    bool first = false;
    {
        std::lock_guard lock(pendingLock_);
        first = pending_.empty();
        pending_.emplace(THqCache::CodeOf(quote.ContractCode, sizeof quote.ContractCode));
    }
    if (first && scheduleDrain_)
        scheduleDrain_();
}

std::size_t QuoteRowCoalescer::Drain(const std::function<void(const THqData&)>& writeRow) {
    draining_.clear();
    {
        std::lock_guard lock(pendingLock_);
        draining_.assign(pending_.begin(), pending_.end());
        // Emptying the set under the lock makes the next push count as the first again and
        // schedule another drain.
        pending_.clear();
    }
    THqData newest;
    for (const std::string& code : draining_)
        if (cache_.CopyQuote(code, newest))
            writeRow(newest);
    return draining_.size();
}
