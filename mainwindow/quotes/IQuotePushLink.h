#pragma once

#include <string>
#include <vector>

// The push link as the quote pages use it: their subscriptions and snapshot queries.
class IQuotePushLink {
public:
    virtual ~IQuotePushLink() = default;

    virtual bool IsPushLinkUp() const = 0;
    // Push type 16 contracts, 18 combinations.
    virtual void SubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) = 0;
    virtual void UnsubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) = 0;
    virtual void QueryQuoteSnapshots(const std::vector<std::string>& codes) = 0;
    virtual void QueryArbitQuoteSnapshots(const std::vector<std::string>& ids) = 0;
};
