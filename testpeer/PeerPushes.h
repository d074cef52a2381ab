#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The push server's subscriptions, per link: quote codes by push type (16, 18) and
// account/branch pairs by push type (17, 19, 21). A code matches as a whole code only.
// They die with their link. Any thread.
class PeerPushes {
public:
    using LinkId = std::uint64_t;

    // A subscription (620001) or its cancel (620002): the format-2 body of item 54,
    // one row per item; a row without issue_type takes the message's push type.
    void Apply(LinkId link, bool subscribe, int pushType, const void* body, std::size_t length);
    void Forget(LinkId link);

    // Per link, the codes of a quote type it subscribed, in the order of `known`
    // for the subscription "*" and then the codes it named.
    std::map<LinkId, std::vector<std::string>>
    QuoteSubscribers(int pushType, const std::vector<std::string>& known) const;
    // The links whose subscription of the type covers the account of that branch:
    // the account itself ("0" for everybody) and its branch, or any branch when the
    // subscription named branch 0 for a real account.
    std::vector<LinkId> AccountSubscribers(int pushType, const std::string& account,
                                           int branch) const;
    std::size_t Count(LinkId link) const;

private:
    struct Subscriptions {
        std::map<int, std::set<std::string>> codes;
        std::set<std::pair<int, std::pair<std::string, int>>> accounts;
    };

    // Guards the subscriptions of every link.
    mutable std::mutex subscriptionsLock_;
    std::map<LinkId, Subscriptions> links_;
};
