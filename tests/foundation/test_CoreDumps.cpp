#include <cstdlib>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "CoreDumps.h"

// Turning dumps off cannot be undone inside the process, so the developer's way out is
// tried first.
TEST(CoreDumps, StartTurnsThemOffUnlessTheDeveloperAsks) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
    const int dumpableBefore = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);

    setenv(CoreDumps::EnvironmentVariable, "1", 1);
    EXPECT_FALSE(CoreDumps::DisableUnlessAsked());
    rlimit kept{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &kept), 0);
    EXPECT_EQ(kept.rlim_cur, before.rlim_cur);
    EXPECT_EQ(kept.rlim_max, before.rlim_max);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), dumpableBefore);

    // Any other value does not count as asking.
    setenv(CoreDumps::EnvironmentVariable, "yes", 1);
    EXPECT_TRUE(CoreDumps::DisableUnlessAsked());
    rlimit off{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &off), 0);
    EXPECT_EQ(off.rlim_cur, 0u);
    EXPECT_EQ(off.rlim_max, 0u);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    EXPECT_TRUE(CoreDumps::Disabled());
    unsetenv(CoreDumps::EnvironmentVariable);
}
