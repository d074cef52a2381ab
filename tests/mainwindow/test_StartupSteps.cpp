/*
 * Drains the startup step list through TakeNext() until it answers -1 and runs two version
 * comparisons over tables of cases, pinning the step order and how missing or non-numeric parts
 * count.
 */
#include <gtest/gtest.h>

#include "ClientVersionCheck.h"
#include "StartupStepList.h"

namespace {

TEST(StartupStepList, RunsTheStepsInTheirOrderThenNothing) {
    StartupStepList steps;
    std::vector<int> taken;
    for (int step = steps.TakeNext(); step != -1; step = steps.TakeNext())
        taken.push_back(step);
    const std::vector<int> expected{105, 104, 100, 103, 1510, 1528, 1532, 1500, 1060, 1535, 1016};
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(steps.IsEmpty());
    // An empty list keeps answering -1, so a caller may ask again after the end.
    EXPECT_EQ(steps.TakeNext(), -1);
}

TEST(ClientVersionCheck, ServerVersionComparesOnlyTheLastTwoNumbers) {
    struct Case {
        const char* server;
        const char* own;
        bool newer;
    };
    const Case cases[] = {
        {"0;x;y;6.1.5.10", "6.1.4.300", true}, {"0;x;y;6.1.4.300", "6.1.4.300", false},
        {"0;x;y;7.0.4.1", "6.1.4.300", false}, {"0;x;y;6.1.4.301", "6.1.4.300", true},
        {"0;x;y", "6.1.4.300", false},         {"0;x;y;6.1.a.9", "6.1.0.8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(ClientVersionCheck::IsServerVersionNewer(QString::fromLatin1(c.server),
                                                           QString::fromLatin1(c.own)),
                  c.newer);
    }
}

TEST(ClientVersionCheck, ComponentVersionWithCommaFormsAndMissingNumbers) {
    struct Case {
        const char* listed;
        const char* file;
        bool newer;
    };
    // Parts compare as numbers, so 10 beats 9. Against an empty file version 1.0.0 counts as newer
    // but 1.0 does not.
    const Case cases[] = {
        {"1.0.3.0", "1.0.2.9", true},
        {"1.0.2.9", "1.0.3.0", false},
        {"1.0.2.10", "1.0.2.9", true},
        {"1.0.2.9", "1.0.2.9", false},
        {"1, 0, 3, 0", "1, 0, 2, 0", true},
        {"1.0", "", false},
        {"1.0.0", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        EXPECT_EQ(ClientVersionCheck::IsComponentVersionNewer(QString::fromLatin1(c.listed),
                                                              QString::fromLatin1(c.file)),
                  c.newer);
    }
}

} // namespace
