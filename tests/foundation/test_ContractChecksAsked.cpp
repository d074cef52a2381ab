/*
 * Tests the bookkeeping that matches incoming answers to contract checks asked earlier. A success
 * is matched by its code and drops the checks older than the one it answers, while a refusal goes
 * to the oldest check still within the time limit. One test replays short scripted conversations
 * with invented ticks on a fresh object; the other follows the asker value through each way of
 * taking a check.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContractChecksAsked.h"

namespace {

// One step of a conversation: "ask CODE", "ok CODE" (a successful answer) or "refuse"
// (a refusal, which names no contract); each refusal's attribution is recorded.
struct CheckStep {
    const char* what;
    const char* code;
    // Milliseconds, as used by asks and refusals; an "ok" step ignores it because Answered takes
    // no time.
    std::uint32_t tick;
};

// Returns one entry for each refusal, in order: the code it was matched to, or "-" when no check
// was waiting. A step that is neither "ask" nor "ok" counts as a refusal.
std::vector<std::string> RefusalsOfChecks(const std::vector<CheckStep>& steps) {
    ContractChecksAsked<> checks;
    std::vector<std::string> refused;
    for (const CheckStep& step : steps) {
        const std::string what = step.what;
        if (what == "ask")
            checks.Asked(QString::fromLatin1(step.code), step.tick);
        else if (what == "ok")
            checks.Answered(QString::fromLatin1(step.code));
        else if (const auto check = checks.Refused(step.tick))
            refused.push_back(check->code.toStdString());
        else
            refused.push_back("-");
    }
    return refused;
}

TEST(ContractChecksAsked, ARefusalAnswersTheOldestCheckStillWaiting) {
    struct Case {
        const char* name;
        std::vector<CheckStep> steps;
        std::vector<std::string> refused;
    };
    const std::uint32_t lost = ContractChecksAsked<>::kLostAfterMs;
    // Codes are trimmed and put in capitals, so " m2501 " comes back as M2501. In the wrap case
    // the age is 0x10 - 0xFFFFFFF0 in unsigned 32-bit arithmetic, which is 32 ms and well in time.
    const Case cases[] = {
        {"in the order asked",
         {{"ask", " m2501 ", 0}, {"ask", "cu2501", 10}, {"refuse", "", 20}, {"refuse", "", 30}},
         {"M2501", "CU2501"}},
        {"the newer answered first: the older is taken as lost",
         {{"ask", "m2501", 0}, {"ask", "cu2501", 10}, {"ok", "CU2501", 20}, {"refuse", "", 30}},
         {"-"}},
        {"the older answered, the newer still waits",
         {{"ask", "m2501", 0}, {"ask", "cu2501", 10}, {"ok", "m2501", 20}, {"refuse", "", 30}},
         {"CU2501"}},
        {"the same code asked twice",
         {{"ask", "m2501", 0}, {"ask", "m2501", 10}, {"ok", "m2501", 20}, {"refuse", "", 30}},
         {"M2501"}},
        {"a success for a code never asked changes nothing",
         {{"ask", "m2501", 0}, {"ok", "ag2512", 10}, {"refuse", "", 20}},
         {"M2501"}},
        {"nothing waits", {{"ask", "m2501", 0}, {"ok", "m2501", 10}, {"refuse", "", 20}}, {"-"}},
        {"a check unanswered too long was lost",
         {{"ask", "m2501", 0}, {"ask", "cu2501", lost}, {"refuse", "", lost + 1}},
         {"CU2501"}},
        {"the tick count wraps", {{"ask", "m2501", 0xFFFFFFF0u}, {"refuse", "", 0x10}}, {"M2501"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusalsOfChecks(c.steps), c.refused) << c.name;
    }
}

TEST(ContractChecksAsked, EachCheckTakenGivesBackItsAsker) {
    ContractChecksAsked<int> checks;
    checks.Asked(QStringLiteral("m2501"), 0, 1);
    checks.Asked(QStringLiteral("cu2501"), 10, 2);
    checks.Asked(QStringLiteral("cu2501"), 20, 3);
    checks.Asked(QStringLiteral("ag2512"), 30, 4);

    // Takes asker 2, the older of the two cu2501 checks, and drops asker 1 before it. Askers 3 and
    // 4 keep waiting.
    const auto answered = checks.Answered(QStringLiteral(" CU2501"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->asker, 2) << "the oldest of its code, the older one dropped";
    EXPECT_EQ(answered->code, QStringLiteral("CU2501"));
    EXPECT_FALSE(checks.Answered(QStringLiteral("m2501"))) << "dropped as lost";

    // Long after: a refusal takes only a check still in time, the oldest taken at any age.
    const std::uint32_t late = 30 + ContractChecksAsked<int>::kLostAfterMs + 1;
    checks.Asked(QStringLiteral("sr2501"), late, 5);
    // Asker 3 is past the limit too, but TakeOldest ignores age and still hands it out.
    const auto oldest = checks.TakeOldest();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->asker, 3);
    const auto refused = checks.Refused(late);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->asker, 5) << "the check of tick 30 was lost";
    // The lost check must have been removed, not just passed over.
    EXPECT_TRUE(checks.Waiting().empty());
}

} // namespace
