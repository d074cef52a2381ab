#include <gtest/gtest.h>

#include "DefaultAmounts.h"

namespace {

TEST(DefaultAmounts, TheContractsOwnLineComesBeforeItsProductsLine) {
    const QStringList lines{"cu,1,1,0,0,10", "cu2501,5,5,0,0,10", "ag2506,2,2,0,0,1"};
    const struct {
        const char* code;
        int index;
    } cases[] = {
        {"cu2501", 1},  {" cu2501 ", 1}, {"cu2505", 0}, {"ag2506", 2},
        {"ag2512", -1}, {"CU2501", -1},  {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAmounts::FindDefaultAmount(lines, QString::fromLatin1(c.code)), c.index)
            << c.code;
    }
    EXPECT_EQ(DefaultAmounts::FindDefaultAmount({}, QStringLiteral("cu2501")), -1);
}

} // namespace
