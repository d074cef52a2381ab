/*
 * Checks a text cipher on two levels: EncryptBytes and DecryptBytes run with a given key and
 * constants against stored vectors, while EncryptText and DecryptText, which draw their own key,
 * are checked by round trip. A ciphertext is a six-digit decimal key followed by three digits for
 * each GBK byte, so bad input shows by its length or by a character that is not a digit. The
 * three-digit coding is also tested alone.
 */
#include <set>

#include <gtest/gtest.h>

#include "Cl_crypt32.h"
#include "CodecSettings.h"
#include "GbkText.h"
#include "VectorFile.h"

TEST(Cl_crypt32, KnownAnswersWithTheBuiltInConstants) {
    const auto rows = readVectorFile("codec/cipher_vectors.txt");
    ASSERT_GE(rows.size(), 5u);
    // A row holds the decimal key, the plaintext bytes in hex and the expected ciphertext.
    // Decrypting takes no key argument because the ciphertext starts with it.
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        const std::string bytes = fromHex(row[1]);
        const auto key = static_cast<std::uint32_t>(std::stoul(row[0]));
        EXPECT_EQ(EncryptBytes(bytes, key, CodecDefaults::cipher), row[2]) << row[1];
        EXPECT_EQ(DecryptBytes(row[2], CodecDefaults::cipher), bytes) << row[2];
    }
}

TEST(Cl_crypt32, RandomKeysAlwaysHaveSixDigitsAndDecryptBack) {
    std::set<std::string> keys;
    for (const std::string text : {"", "a", "资金密码", "p@ss|w[rd]珅乕"}) {
        for (int i = 0; i < 50; ++i) {
            const std::string cipher = EncryptText(text);
            // The length follows the GBK bytes, not the UTF-8 ones: four Chinese characters are 8
            // bytes, so 6 + 3 * 8 = 30 digits, and empty text still gives the 6 key digits.
            ASSERT_EQ(cipher.size(), 6 + 3 * GbkText::fromUtf8(text).size());
            const int key = std::stoi(cipher.substr(0, 6));
            EXPECT_GE(key, 100000);
            EXPECT_LE(key, 999998);
            keys.insert(cipher.substr(0, 6));
            EXPECT_EQ(DecryptText(cipher), text);
        }
    }
    // One generator seeded once: calls in quick succession draw different keys.
    EXPECT_GT(keys.size(), 150u);
}

TEST(Cl_crypt32, MalformedInputGivesTheMarkerOrEmpty) {
    const std::string marker(kDecryptFailureMarker);
    ASSERT_EQ(marker.size(), 27u);
    struct Case {
        const char* input;
        std::string expected;
    };
    // Fewer than six characters, or a character that is not a digit, gives the marker. Digits that
    // end in an incomplete group of three give empty text, as does a key alone.
    const Case cases[] = {
        {"", marker},       {"12345", marker}, {"12a456", marker},    {"123456", ""},
        {"1234561234", ""}, {"12345612", ""},  {"12345612a", marker}, {"123456 12", marker},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecryptText(c.input), c.expected) << c.input;
}

TEST(Cl_crypt32, DecimalTriples) {
    // The length 4 is passed because the bytes include a zero, and the literal is split so that
    // the A is not read as part of the hex escape.
    EXPECT_EQ(TextToDecimalTriples(std::string("\x07\xff\x00"
                                               "A",
                                               4)),
              "007255000065");
    std::string bytes;
    ASSERT_TRUE(DecimalTriplesToText("007255000065", bytes));
    EXPECT_EQ(bytes, std::string("\x07\xff\x00"
                                 "A",
                                 4));
    // Groups above 255 keep their low 8 bits.
    ASSERT_TRUE(DecimalTriplesToText("999", bytes));
    // 999 is 3 * 256 + 231, so the byte is 231.
    EXPECT_EQ(bytes, std::string(1, static_cast<char>(999 & 0xFF)));
    EXPECT_FALSE(DecimalTriplesToText("12", bytes));
    EXPECT_FALSE(DecimalTriplesToText("1-2", bytes));
}

TEST(Cl_crypt32, OverriddenConstantsChangeTheCipher) {
    const CipherKeys other{12345, 777};
    EXPECT_NE(EncryptBytes("secret", 200000, other),
              EncryptBytes("secret", 200000, CodecDefaults::cipher));
    EXPECT_EQ(DecryptBytes(EncryptBytes("secret", 200000, other), other), "secret");
}
