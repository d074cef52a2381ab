/*
 * Tables of texts that ContractCodeText must accept or refuse, as a single contract code and as a
 * combination of two.
 */
#include <QString>
#include <gtest/gtest.h>

#include "ContractCodeText.h"

// The 12 characters of m2505-C-3000 pass while a 13-character code fails. The last literal is
// split because \xbf would otherwise take the following 1 as another hex digit.
TEST(ContractCodeText, SingleCodes) {
    struct Case {
        const char* text;
        bool code;
    } cases[] = {
        {"cu2501", true},
        {"SR501", true},
        {"IF2503", true},
        {"T2503", true},
        {"m2505-C-3000", true},
        {"a1", true},
        {"", false},
        {"cu", false},
        {"2501", false},
        {"-cu2501", false},
        {"cu 2501", false},
        {"cu2501|", false},
        {"cu25010000000", false},
        {"铜2501", false},
        {"cu2501\t", false},
        {"c\xc3\xbf"
         "1",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContractCodeText::IsContractCode(QString::fromUtf8(c.text)), c.code) << c.text;
}

TEST(ContractCodeText, CombinationCodes) {
    struct Case {
        const char* text;
        bool code;
    } cases[] = {
        {"SP a1105&a1109", true},
        {"m1109&y1109", true},
        {"SPD cu2501&cu2502", true},
        {"a1105&", false},
        {"&a1109", false},
        {"a1105", false},
        {"SP  a1105&a1109", false},
        {"S1 a1105&a1109", false},
        {"SP a1105&a1109&a1201", false},
        {"SPCDEF m2505-C-3000&m2505-P-3000", false}, // longer than the record's key
    };
    // The text is streamed into the failure message to show which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(ContractCodeText::IsCombinationCode(QString::fromUtf8(c.text)), c.code) << c.text;
}
