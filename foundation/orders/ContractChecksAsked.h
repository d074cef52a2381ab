#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <QString>

// The codes of the asynchronous contract checks still unanswered, oldest first. A refusal
// names no contract, so only the checks asked tell whose it is; the link answers in the
// order asked, except that a delayed answer can come after a newer one.
class ContractChecksAsked {
public:
    // A check unanswered so long is taken as lost with its link.
    static constexpr std::uint32_t kLostAfterMs = 15000;

    void Asked(const QString& code, std::uint32_t tick);
    // A successful answer: the oldest check of its code is done, and those before it,
    // which a refusal would have answered first, were lost.
    void Answered(const QString& code);
    // A refusal: the code of the oldest check still waiting, which it answers; nothing
    // when none waits.
    std::optional<QString> Refused(std::uint32_t tick);

private:
    struct Check {
        QString code; // trimmed, in capitals
        std::uint32_t tick;
    };
    std::deque<Check> asked_;
};
