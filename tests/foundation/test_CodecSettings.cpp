/*
 * Checks that an INI file can replace the codec constants one by one, and that TToolKit and the
 * text cipher then work with the replaced values. The constants are shared by the whole process
 * through CodecSettings, so each test changes what later code in the same run would see.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Cl_crypt32.h"
#include "CodecSettings.h"
#include "IniFile.h"
#include "TToolKit.h"
#include "TextScrambler.h"

namespace {

// Restores the built-in constants after each test.
class CodecOverrides : public ::testing::Test {
protected:
    // Without this, constants set by one test would still be in force for later tests in the same
    // process.
    void TearDown() override {
        CodecSettings::set(CodecDefaults::scrambler, CodecDefaults::cipher);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(CodecOverrides, ClientIniOverridesEachConstant) {
    IniFile ini(dir.filePath(QStringLiteral("Client.ini")));
    // The dollar sign marks a hexadecimal number, so this is read back as 0x1234. The message tag
    // follows the same value.
    ini.writeString(QStringLiteral("Codec"), QStringLiteral("ScramblerKey"),
                    QStringLiteral("$1234"));
    ini.writeInteger(QStringLiteral("Codec"), QStringLiteral("ScramblerAddend"), 7);
    ini.writeInteger(QStringLiteral("Codec"), QStringLiteral("CipherOffset"), 99);
    CodecSettings::load(ini);
    EXPECT_EQ(CodecSettings::scrambler().key, 0x1234);
    EXPECT_EQ(CodecSettings::messageTag(), 0x1234);
    // The multiplier was not written to the file, so it has to keep its default while its
    // neighbours change.
    EXPECT_EQ(CodecSettings::scrambler().multiplier, CodecDefaults::scrambler.multiplier);
    EXPECT_EQ(CodecSettings::scrambler().addend, 7);
    EXPECT_EQ(CodecSettings::cipher().offset, 99u);
    EXPECT_EQ(CodecSettings::cipher().addend, CodecDefaults::cipher.addend);

    // The toolkit and the cipher use the keys in force.
    EXPECT_EQ(TToolKit::EncodeText("abc"),
              TextScrambler::encode("abc", CodecSettings::scrambler()));
    EXPECT_NE(TToolKit::EncodeText("abc"), TextScrambler::encode("abc", CodecDefaults::scrambler));
    const std::string cipher = EncryptText("秘密");
    EXPECT_EQ(DecryptText(cipher), "秘密");
    EXPECT_NE(DecryptBytes(cipher, CodecDefaults::cipher),
              DecryptBytes(cipher, CodecSettings::cipher()));
}

TEST_F(CodecOverrides, AFileWithoutTheSectionKeepsTheDefaults) {
    // Other values are put in force first, so the test can tell a load that brings the defaults
    // back from one that leaves the settings untouched.
    CodecSettings::set({1, 2, 3}, {4, 5});
    CodecSettings::load(IniFile(dir.filePath(QStringLiteral("missing.ini"))));
    EXPECT_EQ(CodecSettings::scrambler().key, CodecDefaults::scrambler.key);
    EXPECT_EQ(CodecSettings::scrambler().multiplier, CodecDefaults::scrambler.multiplier);
    EXPECT_EQ(CodecSettings::cipher().offset, CodecDefaults::cipher.offset);
}
