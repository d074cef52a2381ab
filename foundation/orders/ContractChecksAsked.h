#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <variant>

#include <QString>

// How a check's code and an answer's contract are matched: trimmed, in capitals.
QString ContractCheckKey(const QString& code);

// The codes of the asynchronous contract checks still unanswered, oldest first, each with
// what its asker keeps of it (nothing by default). A refusal names no contract, so only
// the checks asked tell whose it is; the link answers in the order asked, except that a
// delayed answer can come after a newer one.
template <typename Asker = std::monostate> class ContractChecksAsked {
public:
    // A check unanswered so long is taken as lost with its link.
    static constexpr std::uint32_t kLostAfterMs = 15000;

    struct Check {
        QString code; // trimmed, in capitals
        std::uint32_t tick;
        Asker asker;
    };

    void Asked(const QString& code, std::uint32_t tick, Asker asker = {}) {
        asked_.push_back({ContractCheckKey(code), tick, std::move(asker)});
    }

    // A successful answer: the oldest check of its code is done, and those before it,
    // which a refusal would have answered first, were lost. Nothing when no check of that
    // code waits.
    std::optional<Check> Answered(const QString& code) {
        const QString key = ContractCheckKey(code);
        const auto match = std::find_if(asked_.begin(), asked_.end(),
                                        [&](const Check& check) { return check.code == key; });
        if (match == asked_.end())
            return std::nullopt;
        std::optional<Check> answered = std::move(*match);
        asked_.erase(asked_.begin(), match + 1);
        return answered;
    }

    // A refusal: the oldest check still waiting, which it answers; nothing when none waits.
    std::optional<Check> Refused(std::uint32_t tick) {
        while (!asked_.empty() && tick - asked_.front().tick > kLostAfterMs)
            asked_.pop_front();
        return TakeOldest();
    }

    // The oldest check, however long it has waited.
    std::optional<Check> TakeOldest() {
        if (asked_.empty())
            return std::nullopt;
        std::optional<Check> oldest = std::move(asked_.front());
        asked_.pop_front();
        return oldest;
    }

    const std::deque<Check>& Waiting() const { return asked_; }

private:
    std::deque<Check> asked_;
};
