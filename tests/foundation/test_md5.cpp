/*
 * Checks MD5 digests against known hex strings, at lengths around the block edge, and for the
 * encoding that text gets before it is digested. The first two tests compare printed lowercase
 * hex; the last compares the digests themselves.
 */
#include <gtest/gtest.h>

#include "GbkText.h"
#include "md5.h"

TEST(md5, Rfc1321TestSuite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(MD5Print(MD5String(text)), hex) << text;
        EXPECT_EQ(MD5Print(MD5Buffer(text)), hex) << text;
    }
}

// With 55 bytes, the 0x80 marker and the 8-byte bit length fill one 64-byte block exactly; with 56
// the length no longer fits and a second block is needed.
TEST(md5, PaddingBoundaries) {
    // Lengths around the 56-byte padding edge and whole blocks.
    const std::pair<size_t, std::string> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const auto& [length, hex] : cases)
        EXPECT_EQ(MD5Print(MD5Buffer(std::string(length, 'a'))), hex) << length;
}

TEST(md5, TextIsDigestedAsGbk) {
    const std::string text = "交易密码";
    EXPECT_EQ(MD5String(text), MD5Buffer(GbkText::fromUtf8(text)));
    // Guards the check above: the raw UTF-8 bytes must give another digest.
    EXPECT_NE(MD5String(text), MD5Buffer(text));
}
