/*
 * Feeds byte strings to the unpacker and compares the fields it cuts out. A helper runs one unpack
 * and reads the fields back by index, and the tests also watch the length, which the call rewrites
 * when it has to append a closing separator. GBK text is used to show that the second byte of a
 * character does not split a field.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GbkText.h"
#include "TNetUnpack.h"

namespace {

std::vector<std::string> split(TNetUnpack& unpack, const std::string& bytes, int& length) {
    length = static_cast<int>(bytes.size());
    EXPECT_EQ(unpack.Unpack(bytes.data(), length), 0);
    std::vector<std::string> fields;
    for (int i = 0; i < unpack.GetFieldCount(); ++i)
        fields.push_back(unpack.GetField(i)->AsString());
    return fields;
}

} // namespace

TEST(TNetUnpack, SplitsAtTheSeparator) {
    TNetUnpack unpack;
    unpack.SetSeparator('#');
    int length = 0;
    // Five bytes go in and the length becomes 6, because a separator is appended; "a#b#" already
    // ends in one and stays at 4.
    EXPECT_EQ(split(unpack, "a#b#c", length), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(length, 6);
    EXPECT_EQ(split(unpack, "a#b#", length), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(split(unpack, "#  x \t\r\n##", length), (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ(split(unpack, "", length), (std::vector<std::string>{""}));
    EXPECT_EQ(length, 1);
    // The explicit size 5 keeps the NUL in the string; it ends a field just as the separator does.
    EXPECT_EQ(split(unpack, std::string("a\0b#c", 5), length),
              (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TNetUnpack, DefaultSeparatorIsCommaAndBufferGrows) {
    TNetUnpack unpack;
    int length = 0;
    const std::string big = std::string(1000, 'x') + "," + std::string(600, 'y');
    const auto fields = split(unpack, big, length);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], std::string(1000, 'x'));
    EXPECT_EQ(fields[1], std::string(600, 'y'));
    EXPECT_EQ(unpack.GetField(2), nullptr);
    EXPECT_EQ(unpack.GetField(-1), nullptr);
}

TEST(TNetUnpack, GbkSecondBytesAreNotSeparators) {
    TNetUnpack unpack;
    unpack.SetSeparator('|');
    int length = 0;
    // "珅" is 0xAB 0x7C and "乕" 0x81 0x5B in GBK.
    const std::string bytes = GbkText::fromUtf8("珅乕|上海|珅");
    EXPECT_EQ(split(unpack, bytes, length), (std::vector<std::string>{"珅乕", "上海", "珅"}));
    EXPECT_EQ(length, static_cast<int>(bytes.size()) + 1);

    unpack.SetSeparator('[');
    EXPECT_EQ(split(unpack, GbkText::fromUtf8("乕[a"), length),
              (std::vector<std::string>{"乕", "a"}));
    // A lone lead byte at the end does not swallow the appended separator.
    const auto fields = split(unpack, std::string("a[\x81", 3), length);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], "a");
}
