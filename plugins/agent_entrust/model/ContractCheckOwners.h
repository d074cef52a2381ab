#pragma once

#include <optional>
#include <string>

#include "ContractChecksAsked.h"

// Who asked for each contract check still unanswered. The order entry and the replace
// and lock dialogs all ask the server the same question (function 1002); the answer
// belongs to whoever asked, never to another part that happens to show that contract.
// The checks go out synchronously, so their answers come back in the order asked.
class ContractCheckOwners {
public:
    enum class Owner { Entry, ReplaceDialog, LockDialog };

    void Asked(Owner owner, const std::string& code, const std::string& account = {});
    // Whether this owner already waits for the answer on this contract for this account:
    // asking again would bring a second answer that overwrites what the user did since
    // the first. A check unanswered for a few seconds is taken as lost, so it never
    // keeps the question from being asked again.
    bool Waiting(Owner owner, const std::string& code, const std::string& account = {}) const;
    // The owner of an answer for a contract (empty for an answer that names none, as a
    // refusal): the oldest check of that contract, the checks before it dropped as never
    // answered; without a contract, the oldest check. Nothing when no check matches.
    std::optional<Owner> Answered(const std::string& code);
    // A refusal: the oldest check, which it answers, with its contract in capitals.
    struct Refusal {
        Owner owner;
        std::string code;
    };
    std::optional<Refusal> Refused();
    bool Empty() const { return checks_.Waiting().empty(); }

private:
    struct Asker {
        Owner owner;
        std::string account;
    };
    ContractChecksAsked<Asker> checks_;
};
