#pragma once

#include <cstddef>

struct TArbitHqData;
struct THqData;

// The window work of the quote thread, run on the UI thread while the thread waits.
class IAgentQuoteTarget {
public:
    virtual ~IAgentQuoteTarget() = default;

    // The entry price follows the quote when the panel's price is in follow mode and
    // the quote is of the panel's contract. The payload is as the host passed it.
    virtual void FollowQuotePrice(const void* data, std::size_t length) = 0;
    // "行情盘口" ticked: the five-level frame shows the quotes.
    virtual bool LevelPriceShown() const = 0;
    virtual void ShowQuote(const THqData& quote) = 0;
    virtual void ShowCombinationQuote(const TArbitHqData& quote) = 0;
};
