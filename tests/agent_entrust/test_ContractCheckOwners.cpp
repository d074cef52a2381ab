/*
 * Checks how answers about contracts are matched to the part of the window that asked. Each case
 * puts its questions in order, feeds the answers in order and compares the owner returned for
 * each, then whether a question is still waiting. Both orders matter, because one answer can also
 * drop an older question and so change who gets the next one.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ContractCheckOwners.h"

namespace {

using Owner = ContractCheckOwners::Owner;

struct OwnerCase {
    const char* name;
    std::vector<std::pair<Owner, std::string>> asked;
    std::vector<std::string> answers;         // the answers' contracts, in order
    // The loop reads this with the index of answers, so both lists need the same length; nullopt
    // stands for an answer without owner.
    std::vector<std::optional<Owner>> owners; // who takes each
    // In the third case the dialog's m2501 answer also removes the older cu2501 check, so the
    // later cu2501 answer finds no owner and nothing is left waiting.
    bool emptyAfter;
};

TEST(ContractCheckOwners, EachAnswerGoesToWhoeverAskedForItsContract) {
    const OwnerCase cases[] = {
        {"the entry asks, then the replace dialog for the same contract",
         {{Owner::Entry, "cu2501"}, {Owner::ReplaceDialog, "cu2501"}},
         {"cu2501", "cu2501"},
         {Owner::Entry, Owner::ReplaceDialog},
         true},
        {"the answer's letters differ in case and blanks from the question",
         {{Owner::LockDialog, " sr2501"}},
         {"SR2501 "},
         {Owner::LockDialog},
         true},
        {"an entry check the host never answered is dropped by the dialog's answer",
         {{Owner::Entry, "cu2501"}, {Owner::ReplaceDialog, "m2501"}},
         {"m2501", "cu2501"},
         {Owner::ReplaceDialog, std::nullopt},
         true},
        {"a refusal names no contract and goes to the oldest check",
         {{Owner::ReplaceDialog, "cu2501"}, {Owner::Entry, "cu2501"}},
         {"", "cu2501"},
         {Owner::ReplaceDialog, Owner::Entry},
         true},
        {"an answer nobody asked for has no owner and keeps the checks waiting",
         {{Owner::Entry, "cu2501"}},
         {"SR2501"},
         {std::nullopt},
         false},
        {"no check at all", {}, {"", "cu2501"}, {std::nullopt, std::nullopt}, true},
    };
    for (const OwnerCase& c : cases) {
        ContractCheckOwners owners;
        for (const auto& [owner, code] : c.asked)
            owners.Asked(owner, code);
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(owners.Answered(c.answers[i]), c.owners[i]) << c.name << ", answer " << i;
        EXPECT_EQ(owners.Empty(), c.emptyAfter) << c.name;
    }
}

// A question is still waiting only if owner, contract and account all match, where the contract is
// compared without regard to case and blanks.
TEST(ContractCheckOwners, AQuestionStillWaitingForItsAnswerIsNotAskedAgain) {
    ContractCheckOwners owners;
    owners.Asked(Owner::Entry, "cu2501", "80001");
    EXPECT_TRUE(owners.Waiting(Owner::Entry, " CU2501", "80001"));
    EXPECT_FALSE(owners.Waiting(Owner::Entry, "cu2501", "80002")) << "another account";
    EXPECT_FALSE(owners.Waiting(Owner::Entry, "m2501", "80001")) << "another contract";
    EXPECT_FALSE(owners.Waiting(Owner::ReplaceDialog, "cu2501", "80001")) << "another owner";
    EXPECT_EQ(owners.Answered("cu2501"), Owner::Entry);
    // The answer used the question up, so the entry may ask the same again.
    EXPECT_FALSE(owners.Waiting(Owner::Entry, "cu2501", "80001")) << "answered";
}

} // namespace
