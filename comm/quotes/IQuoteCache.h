#pragma once

// The quote cache as the main window owns it: created first, freed at program end
// once no worker can reach it any more.
class IQuoteCache {
public:
    virtual ~IQuoteCache() = default;
};
