/*
 * Checks the conversion between GBK and UTF-8 in both directions, including characters whose
 * second byte looks like ASCII and input that cannot be converted.
 */
#include <gtest/gtest.h>

#include "GbkText.h"

TEST(GbkText, ConvertsBothWays) {
    // "买入" in GBK
    const std::string gbk = "\xC2\xF2\xC8\xEB";
    EXPECT_EQ(GbkText::toUtf8(gbk), "买入");
    EXPECT_EQ(GbkText::fromUtf8("买入"), gbk);
    EXPECT_EQ(GbkText::toUtf8("abc|1"), "abc|1");
}

TEST(GbkText, SecondByteMayLookLikeASeparator) {
    // "珅" is 0xAB 0x7C in GBK: its second byte is '|'.
    const std::string gbk = GbkText::fromUtf8("珅");
    // Splitting raw GBK at '|' would cut this character in half, so text has to be split with that
    // in mind.
    ASSERT_EQ(gbk.size(), 2u);
    EXPECT_EQ(gbk[1], '|');
    EXPECT_EQ(GbkText::toUtf8(gbk), "珅");
}

TEST(GbkText, BadInputIsReplacedNotLost) {
    // The literal is split because b is a hex digit and would join the \xFF escape. The bad byte
    // becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(GbkText::toUtf8(std::string("a\xFF"
                                          "b")),
              "a\xEF\xBF\xBD"
              "b");
    // A lead byte at the end of the text, with no second byte, is replaced in the same way.
    EXPECT_EQ(GbkText::toUtf8(std::string("a\xC2")), "a\xEF\xBF\xBD");
    // The emoji takes four bytes in UTF-8 but gives a single question mark.
    EXPECT_EQ(GbkText::fromUtf8("a😀b"), "a?b");
}

TEST(GbkText, QStringRoundTrip) {
    const QString text = QStringLiteral("委托指令已发出！");
    EXPECT_EQ(GbkText::toQString(GbkText::fromQString(text).toStdString()), text);
}
