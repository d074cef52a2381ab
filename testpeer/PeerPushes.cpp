/*
 * Keeps what each link has subscribed and answers which links a push should go to. Apply reads a
 * request body row by row and adds or removes entries, while QuoteSubscribers and
 * AccountSubscribers look them up by push type. Types 16 and 18 go by code, all others by account
 * and branch. One mutex covers the whole map, and the lookups return copies, so a caller can send
 * without holding it.
 */
#include "PeerPushes.h"

#include <algorithm>

#include "BizPacket.h"

namespace {

constexpr int kQuotes = 16;
constexpr int kArbitQuotes = 18;
const std::string kAll = "*";

std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    // Both ends exist here, as the text holds a non-space character; " IF01 " gives "IF01".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

void PeerPushes::Apply(LinkId link, bool subscribe, int pushType, const void* body,
                       std::size_t length) {
    if (!body || length == 0) {
        return;
    }
    const auto reader = CreateBizUnpacker(body, length);
    try {
        reader->Open(body, length);
    } catch (const EBizPacketError&) {
        // A body that does not open changes nothing: the link's entry is only touched further
        // down.
        return;
    }
    if (reader->GetDatasetCount() <= 0) {
        return;
    }
    // Taken once the body is open and held across all rows, so a lookup sees a request either
    // whole or not at all.
    std::lock_guard lock(subscriptionsLock_);
    Subscriptions& subscriptions = links_[link];
    for (reader->First(); !reader->Eof(); reader->Next()) {
        // Read per row, so one request can mix quote and account subscriptions.
        const int type = reader->FieldExists("issue_type")
                             ? static_cast<int>(reader->GetField("issue_type")->AsInteger())
                             : pushType;
        if (type == kQuotes || type == kArbitQuotes) {
            // The single-code request keeps the name contract_code for combinations.
            const char* field =
                reader->FieldExists("arbicontract_id") ? "arbicontract_id" : "contract_code";
            const std::string code = Trimmed(reader->GetField(field)->AsString());
            if (code.empty()) {
                continue;
            }
            std::set<std::string>& codes = subscriptions.codes[type];
            if (subscribe) {
                codes.insert(code);
            } else if (code == kAll) {
                // Cancelling "*" also drops the codes named one by one for this type. Cancelling a
                // single code leaves a "*" in place, so that code keeps coming.
                codes.clear();
            } else {
                codes.erase(code);
            }
            continue;
        }
        const std::pair<std::string, int> target{
            Trimmed(reader->GetField("fund_account")->AsString()),
            static_cast<int>(reader->GetField("branch_no")->AsInteger())};
        if (subscribe) {
            subscriptions.accounts.insert({type, target});
        } else {
            // Takes out the exact pair only: cancelling branch 3 does not touch a subscription for
            // branch 0.
            subscriptions.accounts.erase({type, target});
        }
    }
}

void PeerPushes::Forget(LinkId link) {
    std::lock_guard lock(subscriptionsLock_);
    links_.erase(link);
}

std::map<PeerPushes::LinkId, std::vector<std::string>>
PeerPushes::QuoteSubscribers(int pushType, const std::vector<std::string>& known) const {
    std::map<LinkId, std::vector<std::string>> result;
    std::lock_guard lock(subscriptionsLock_);
    for (const auto& [link, subscriptions] : links_) {
        const auto found = subscriptions.codes.find(pushType);
        if (found == subscriptions.codes.end() || found->second.empty()) {
            continue;
        }
        std::vector<std::string>& codes = result[link];
        if (found->second.count(kAll)) {
            // Must come before the named codes, as it replaces the list. With known codes A and B
            // and subscriptions "*", B and C, the link gets A, B, C.
            codes = known;
        }
        for (const std::string& code : found->second) {
            // A named code is added even if it is not among the known ones; the search keeps one
            // already listed from appearing twice.
            if (code != kAll && std::find(codes.begin(), codes.end(), code) == codes.end()) {
                codes.push_back(code);
            }
        }
    }
    return result;
}

std::vector<PeerPushes::LinkId>
PeerPushes::AccountSubscribers(int pushType, const std::string& account, int branch) const {
    std::vector<LinkId> result;
    std::lock_guard lock(subscriptionsLock_);
    for (const auto& [link, subscriptions] : links_) {
        const bool covered =
            subscriptions.accounts.count({pushType, {account, branch}}) > 0 ||
            (account != "0" && subscriptions.accounts.count({pushType, {account, 0}}) > 0);
        if (covered) {
            result.push_back(link);
        }
    }
    return result;
}

std::size_t PeerPushes::Count(LinkId link) const {
    std::lock_guard lock(subscriptionsLock_);
    const auto found = links_.find(link);
    if (found == links_.end()) {
        return 0;
    }
    std::size_t count = found->second.accounts.size();
    for (const auto& [type, codes] : found->second.codes) {
        // A "*" counts as one subscription, however many codes it covers.
        count += codes.size();
    }
    return count;
}
