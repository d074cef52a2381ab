/*
 * Checks which texts are read as an amount and which keys an amount field lets through.
 */
#include <optional>

#include <QString>
#include <gtest/gtest.h>

#include "AmountText.h"

// What reaches a transfer or booking request is what was typed: no sign, no
// separators, no more decimals than the field takes.
TEST(AmountText, ParsesOnlyPlainAmountsWithinTheDecimals) {
    // 0.125 is read with 3 decimals and refused with 2, so a surplus digit is not rounded away.
    // Blanks at the ends are dropped, while a point needs digits on both sides.
    const struct {
        const char* text;
        int decimals;
        std::optional<double> expected;
    } cases[] = {
        {"1000", 2, 1000.0},       {" 1000.5 ", 2, 1000.5},       {"999999999.99", 2, 999999999.99},
        {"0.125", 3, 0.125},       {"0.125", 2, std::nullopt},    {"-5", 2, std::nullopt},
        {"+5", 2, std::nullopt},   {"1,000.00", 2, std::nullopt}, {"1e3", 2, std::nullopt},
        {"5.", 2, std::nullopt},   {".5", 2, std::nullopt},       {"", 2, std::nullopt},
        {"12ab", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> parsed =
            AmountText::parse(QString::fromLatin1(c.text), c.decimals);
        // ASSERT ends the test on a wrong verdict, so that an absent expected value is not read
        // below.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *c.expected) << c.text;
        }
    }
}

TEST(AmountText, AmountFieldsTakeDigitsPointAndMovesOnly) {
    EXPECT_TRUE(AmountText::isAmountKey(Qt::Key_5, QStringLiteral("5")));
    EXPECT_TRUE(AmountText::isAmountKey(Qt::Key_Period, QStringLiteral(".")));
    EXPECT_TRUE(AmountText::isAmountKey(Qt::Key_Backspace, QStringLiteral("\b")));
    // Left comes without a text and so has to be accepted by its key code.
    EXPECT_TRUE(AmountText::isAmountKey(Qt::Key_Left, QString()));
    EXPECT_FALSE(AmountText::isAmountKey(Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_FALSE(AmountText::isAmountKey(Qt::Key_Comma, QStringLiteral(",")));
    EXPECT_FALSE(AmountText::isAmountKey(Qt::Key_E, QStringLiteral("e")));
}
