/*
 * Works out which requests a change of codes needs and returns them to the caller; it sends
 * nothing itself. For both kinds it keeps the visible codes, replaced as a whole, and the asked
 * codes, which only grow. A code on either list counts as carried, so a code is subscribed only
 * when it is new to both.
 */
#include "QuoteSubscriptions.h"

#include <algorithm>

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AddOnce(std::vector<std::string>& codes, const std::string& code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(code);
}

} // namespace

bool QuoteSubscriptions::Contains(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool QuoteSubscriptions::IsAsked(Kind kind, const std::string& code) const {
    return Contains(asked_[kind], code);
}

void QuoteSubscriptions::ForgetVisible() {
    visible_[Single].clear();
    visible_[Arbit].clear();
}

QuoteSubscriptions::Requests QuoteSubscriptions::SetVisible(Kind kind,
                                                            const std::vector<std::string>& codes) {
    std::vector<std::string> now;
    for (const std::string& code : codes) {
        if (code.empty())
            break;
        AddOnce(now, code);
    }
    Requests requests;
    std::vector<std::string>& before = visible_[kind];
    if (now != before) {
        // Going from a, b to b, c with nothing asked for unsubscribes a, subscribes c and leaves b
        // alone; the snapshot still lists b and c.
        for (const std::string& code : before)
            if (!IsAsked(kind, code) && !Contains(now, code))
                requests.unsubscribe.push_back(code);
        for (const std::string& code : now)
            if (!IsAsked(kind, code) && !Contains(before, code))
                requests.subscribe.push_back(code);
    }
    requests.snapshot = now;
    before = std::move(now);
    return requests;
}

QuoteSubscriptions::Requests QuoteSubscriptions::Ask(Kind kind, const std::string& code) {
    Requests requests;
    const std::string trimmed = Trimmed(code);
    if (trimmed.empty())
        return requests;
    // A code already visible is recorded without a second subscription; from then on, scrolling it
    // away no longer unsubscribes it.
    if (!IsAsked(kind, trimmed)) {
        if (!Contains(visible_[kind], trimmed))
            requests.subscribe.push_back(trimmed);
        asked_[kind].push_back(trimmed);
    }
    requests.snapshot.push_back(trimmed);
    return requests;
}

QuoteSubscriptions::Requests QuoteSubscriptions::AskList(Kind kind,
                                                         const std::vector<std::string>& codes) {
    Requests requests;
    for (const std::string& code : codes) {
        if (IsAsked(kind, code))
            continue;
        // Recorded before the next code is looked at, so a duplicate in the list is subscribed
        // once.
        asked_[kind].push_back(code);
        if (!Contains(visible_[kind], code))
            requests.subscribe.push_back(code);
    }
    requests.snapshot = codes;
    return requests;
}
