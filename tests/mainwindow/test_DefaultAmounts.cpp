/*
 * Checks which line DefaultAmounts::DefaultAmountFields takes from a list of comma-separated lines
 * for a contract code: the line that names the code itself wins over the one that names only its
 * letters, and without either the list of fields comes back empty.
 */
#include <gtest/gtest.h>

#include "DefaultAmounts.h"

namespace {

TEST(DefaultAmounts, TheContractsOwnLineComesBeforeItsProductsLine) {
    // The cu line stands first, so a search that stopped at the first fit would give it for cu2501
    // as well.
    const QStringList lines{"cu,1,1,0,0,10", "cu2501,5,5,0,0,10", "ag2506,2,2,0,0,1"};
    const struct {
        const char* code;
        const char* line; // the fields found, joined; empty when none
    } cases[] = {
        {"cu2501", "cu2501,5,5,0,0,10"},
        {" cu2501 ", "cu2501,5,5,0,0,10"},
        {"cu2505", "cu,1,1,0,0,10"},
        {"ag2506", "ag2506,2,2,0,0,1"},
        {"ag2512", ""},
        {"CU2501", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAmounts::DefaultAmountFields(lines, QString::fromLatin1(c.code))
                      .join(QLatin1Char(',')),
                  QString::fromLatin1(c.line))
            << c.code;
    }
    EXPECT_TRUE(DefaultAmounts::DefaultAmountFields({}, QStringLiteral("cu2501")).isEmpty());
}

} // namespace
