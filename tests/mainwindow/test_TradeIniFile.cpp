/*
 * Pins how TradeIniFile makes and edits an account's MyTrade.ini from the program folder's
 * Default.ini. The tests work in a program folder and an account folder supplied by
 * SettingsFolders, write through TradeIniFile, and read back through a separate IniFile or as raw
 * bytes, so what counts is the file on disk. CreateTradeIni carries the main rules: it copies when
 * the account has no file, and settles the sound paths in a file it finds.
 */
#include "IniFile.h"
#include "SettingsFolders.h"
#include "TradeIniFile.h"

namespace {

class TradeIniFileTest : public SettingsFolders {};

TEST_F(TradeIniFileTest, NothingBeforeTheAccountFolderIsKnown) {
    copyFixture("trade_settings/Default.ini", inProgram("Default.ini"));
    // Without an account folder path() is empty, and each writer has to refuse rather than put a
    // file somewhere else.
    const TradeIniFile ini(programFolder());
    EXPECT_TRUE(ini.path().isEmpty());
    EXPECT_FALSE(ini.CreateTradeIni());
    EXPECT_FALSE(ini.WriteTradeIniString("Param", "x", "1"));
    EXPECT_FALSE(ini.WriteTradeIniInt("Param", "x", 1));
    EXPECT_FALSE(ini.WriteTradeIniBool("Param", "x", true));
    EXPECT_TRUE(QDir(accountFolder()).isEmpty());
}

TEST_F(TradeIniFileTest, NoDefaultIniNoMyTradeIni) {
    const TradeIniFile ini(programFolder(), accountFolder());
    EXPECT_FALSE(ini.CreateTradeIni());
    EXPECT_FALSE(QFile::exists(inAccount("MyTrade.ini")));
}

TEST_F(TradeIniFileTest, CopyKeepsEverythingButTheSoundPaths) {
    copyFixture("trade_settings/Default.ini", inProgram("Default.ini"));
    const TradeIniFile ini(programFolder(), accountFolder());
    ASSERT_TRUE(ini.CreateTradeIni());
    const IniFile source(inProgram("Default.ini"));
    const IniFile copy(inAccount("MyTrade.ini"));
    EXPECT_EQ(copy.readSections(), source.readSections());
    for (const QString& section : source.readSections()) {
        for (const QString& key : source.readSection(section)) {
            // Param keys ending in Sound are the one exception: the copy holds them resolved
            // against the program folder, while the rest must match the source value for value.
            if (section == "Param" && key.endsWith("Sound"))
                EXPECT_EQ(copy.readString(section, key),
                          ini.inProgramFolder(source.readString(section, key)));
            else
                EXPECT_EQ(copy.readString(section, key), source.readString(section, key))
                    << key.toStdString();
        }
    }
    // The comment line comes along as it stood, in GBK.
    EXPECT_TRUE(readAll(inAccount("MyTrade.ini")).startsWith("; Preferences a new account"));
}

TEST_F(TradeIniFileTest, ExistingFileIsLeftAlone) {
    copyFixture("trade_settings/Default.ini", inProgram("Default.ini"));
    const TradeIniFile ini(programFolder(), accountFolder());
    ASSERT_TRUE(ini.CreateTradeIni());
    // Marks the file, so a second copy of Default.ini over it would show up in the byte
    // comparison.
    ASSERT_TRUE(ini.WriteTradeIniString("Param", "MoveHint", "mine"));
    const QByteArray before = readAll(inAccount("MyTrade.ini"));
    ASSERT_TRUE(ini.CreateTradeIni());
    EXPECT_EQ(readAll(inAccount("MyTrade.ini")), before);
}

TEST_F(TradeIniFileTest, RelativeSoundPathOfAnOlderFileBecomesAbsolute) {
    const TradeIniFile ini(programFolder(), accountFolder());
    // No Default.ini exists here; the write itself creates the file. CreateTradeIni then turns the
    // relative path into the program folder's res/sound/deal.wav with forward slashes, keeps the
    // absolute one, and supplies EntrustOKSound, which was not written.
    ASSERT_TRUE(ini.WriteTradeIniString("Param", "RealBackSound", "res\\sound\\deal.wav"));
    ASSERT_TRUE(ini.WriteTradeIniString("Param", "WithDrawSound", "/opt/sounds/cancel.wav"));
    ASSERT_TRUE(ini.CreateTradeIni());
    const IniFile file(inAccount("MyTrade.ini"));
    EXPECT_EQ(file.readString("Param", "RealBackSound"), inProgram("res/sound/deal.wav"));
    EXPECT_EQ(file.readString("Param", "WithDrawSound"), "/opt/sounds/cancel.wav");
    EXPECT_EQ(file.readString("Param", "EntrustOKSound"), inProgram("res/sound/委托成功.WAV"));
}

TEST_F(TradeIniFileTest, WritesLandInTheAccountFile) {
    TradeIniFile ini(programFolder());
    ini.setAccountFolder(accountFolder());
    ASSERT_TRUE(ini.WriteTradeIniBool("Param", "EntrustShowHold", true));
    ASSERT_TRUE(ini.WriteTradeIniInt("Param", "HoldFHeight", 160));
    ASSERT_TRUE(ini.WriteTradeIniString("Param", "Note", "持仓"));
    const IniFile file(inAccount("MyTrade.ini"));
    EXPECT_TRUE(file.readBool("Param", "EntrustShowHold", false));
    EXPECT_EQ(file.readInteger("Param", "HoldFHeight", 0), 160);
    EXPECT_EQ(file.readString("Param", "Note"), "持仓");
}

} // namespace
