/*
 * Checks a keyed byte scrambler that writes each byte as two capital letters, first directly with
 * given keys and then through TToolKit. The toolkit converts UTF-8 text to GBK before encoding and
 * back after decoding, using the keys from CodecSettings, which must equal the shared defaults.
 */
#include <gtest/gtest.h>

#include "CodecSettings.h"
#include "GbkText.h"
#include "TToolKit.h"
#include "TextScrambler.h"
#include "VectorFile.h"

TEST(TextScrambler, KnownAnswersWithTheBuiltInKeys) {
    const auto rows = readVectorFile("codec/scrambler_vectors.txt");
    // Without a minimum, a vector file with no rows would let the loop pass having checked
    // nothing.
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        const std::string bytes = fromHex(row[0]);
        EXPECT_EQ(TextScrambler::encode(bytes, CodecDefaults::scrambler), row[1]) << row[0];
        EXPECT_EQ(TextScrambler::decode(row[1], CodecDefaults::scrambler), bytes) << row[1];
    }
}

TEST(TextScrambler, EveryByteValueRoundTripsAndGivesTwoCapitals) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const ScramblerKeys other{0x1234, 0x0007, 0xFFFF};
    for (const ScramblerKeys& keys : {CodecDefaults::scrambler, other}) {
        const std::string letters = TextScrambler::encode(all, keys);
        ASSERT_EQ(letters.size(), 512u);
        for (size_t i = 0; i < letters.size(); ++i) {
            ASSERT_GE(letters[i], 'A');
            // The pair is a number in base 26, and the largest byte, 255, is 9 * 26 + 21. The
            // first letter therefore ends at 'J', index 9.
            ASSERT_LE(letters[i], i % 2 == 0 ? 'J' : 'Z');
        }
        EXPECT_EQ(TextScrambler::decode(letters, keys), all);
    }
    EXPECT_NE(TextScrambler::encode(all, other),
              TextScrambler::encode(all, CodecDefaults::scrambler));
}

TEST(TextScrambler, OddLengthAndForeignLettersDecodeWithoutRejecting) {
    const std::string letters = TextScrambler::encode("AB", CodecDefaults::scrambler);
    // A letter left over without a partner is dropped.
    EXPECT_EQ(TextScrambler::decode(letters + "Q", CodecDefaults::scrambler), "AB");
    EXPECT_EQ(TextScrambler::decode("Q", CodecDefaults::scrambler), "");
    // '0' - 'A' is negative: the pair still gives a byte (its low 8 bits).
    const std::string odd = TextScrambler::decode("0a", CodecDefaults::scrambler);
    ASSERT_EQ(odd.size(), 1u);
    // Worked out: -17 * 26 + 32 is -410, whose low 8 bits are 102. The first byte is then combined
    // by XOR with the high byte of the starting key.
    const int value = (('0' - 'A') * 26 + ('a' - 'A')) & 0xFF;
    EXPECT_EQ(static_cast<unsigned char>(odd[0]), value ^ (CodecDefaults::scrambler.key >> 8));
}

TEST(TToolKitScrambler, WorksOnTheGbkBytesOfUtf8Text) {
    const std::string text = "委托失败[功能号:1004]珅乕";
    const std::string letters = TToolKit::EncodeText(text);
    EXPECT_EQ(letters, TextScrambler::encode(GbkText::fromUtf8(text), CodecSettings::scrambler()));
    // Two letters per GBK byte, not per UTF-8 byte or character.
    EXPECT_EQ(letters.size(), 2 * GbkText::fromUtf8(text).size());
    EXPECT_EQ(TToolKit::DecodeText(letters), text);
    EXPECT_EQ(TToolKit::EncodeText(""), "");
}

TEST(CodecSettings, DefaultsAreTheSharedConstantsAndTheTagIsTheKey) {
    EXPECT_EQ(CodecSettings::scrambler().key, CodecDefaults::scrambler.key);
    EXPECT_EQ(CodecSettings::scrambler().multiplier, CodecDefaults::scrambler.multiplier);
    EXPECT_EQ(CodecSettings::cipher().offset, CodecDefaults::cipher.offset);
    EXPECT_EQ(CodecSettings::messageTag(), CodecDefaults::messageTag);
    EXPECT_EQ(CodecDefaults::messageTag, CodecDefaults::scrambler.key);
}
