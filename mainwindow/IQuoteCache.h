#pragma once

#include <string_view>

struct THqData;
struct TArbitHqData;

// The quote cache as the main window owns it: created first, freed at program end
// once no worker can reach it any more. The returned pointers point into the
// cache and stay valid (with the newest values) for the cache's lifetime.
class IQuoteCache {
public:
    virtual ~IQuoteCache() = default;

    virtual void PutQuote(const THqData& quote) = 0;
    virtual void PutArbitQuote(const TArbitHqData& quote) = 0;
    virtual const THqData* GetQuote(std::string_view code) const = 0;
    virtual const TArbitHqData* FindArbitQuote(std::string_view code) const = 0;
    virtual double ArbitSpread(TArbitHqData& record, bool fresh) const = 0;
};
