#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "THqData.h"

class THqCache;

// Between the push link's thread and the UI thread: every quote goes into the cache
// at once, while the UI writes each changed contract's row once per drain with its
// newest values, however many pushes came in between. The set of waiting contracts
// never holds more than the contracts subscribed, so memory stays flat.
class QuoteRowCoalescer {
public:
    // `scheduleDrain` runs when the first quote after a drain arrives; it posts
    // Drain to the UI thread.
    QuoteRowCoalescer(THqCache& cache, std::function<void()> scheduleDrain);

    // Any thread.
    void Push(const THqData& quote);

    // UI thread: hands the newest record of every contract pushed since the last
    // drain to `writeRow`; returns how many.
    std::size_t Drain(const std::function<void(const THqData&)>& writeRow);

private:
    THqCache& cache_;
    std::function<void()> scheduleDrain_;
    std::mutex pendingLock_;
    std::unordered_set<std::string> pending_;
    std::vector<std::string> draining_;
};
