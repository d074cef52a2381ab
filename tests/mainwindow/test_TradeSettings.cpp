/*
 * Checks how trade settings are loaded from the ini files and copied into the binary operator
 * record. Tests first arrange the files, through a copied Default.ini, through the writers of
 * TradeIniFile or by leaving the folders empty, and then call TradeSettings::load. Some go on to
 * pass the loaded settings through applyTo to an OperatorRecord, and look at named members or at
 * raw byte offsets of its record. The files must be in place before load, because a first load
 * with a Default.ini also creates the account's MyTrade.ini. The last test needs no files and
 * feeds exchange time texts straight to the parser.
 */
#include <cstring>

#include "IniFile.h"
#include "OperatorRecord.h"
#include "SettingsFolders.h"
#include "TradeIniFile.h"
#include "TradeSettings.h"

namespace {

class TradeSettingsTest : public SettingsFolders {
protected:
    // Builds a new object on each call, but over the same two folders, so whatever one call writes
    // to disk is there for the next one to read.
    TradeIniFile tradeIni() const { return TradeIniFile(programFolder(), accountFolder()); }
    // Call this before load: the account's MyTrade.ini is started from Default.ini during load,
    // and without the copy the built-in defaults apply.
    void useDefaultIniFixture() {
        copyFixture("trade_settings/Default.ini", inProgram("Default.ini"));
    }
};

// Copies the bytes out instead of casting the pointer, because the offsets in use, such as 279 and
// 491, are not multiples of four and a direct int32 read there could be misaligned. Nothing checks
// the range: offset + 4 must stay within the size of TROperator.
std::int32_t tradeInt32At(const TROperator& record, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

// Reading through an unsigned byte pointer is allowed for an object of another type, so no copy is
// needed here. The offset must be below the size of TROperator.
std::uint8_t byteAt(const TROperator& record, std::size_t offset) {
    return reinterpret_cast<const std::uint8_t*>(&record)[offset];
}

TEST_F(TradeSettingsTest, WithoutAnyFileEveryDefaultHolds) {
    const TradeSettings s = TradeSettings::load(tradeIni(), false);
    // Loading with no Default.ini must leave the account folder as it was; compare
    // NewAccountStartsFromDefaultIni, where the same call creates the file.
    EXPECT_FALSE(QFile::exists(inAccount("MyTrade.ini")));
    EXPECT_TRUE(s.DlClickWithDrawShowMessageBox);
    EXPECT_EQ(s.HoldFHeight, 145);
    EXPECT_EQ(s.EntrustOrderStyle, 1);
    EXPECT_EQ(s.SoundTimes, 1);
    EXPECT_EQ(s.AutoLockSeconds, 300);
    EXPECT_EQ(s.FlashShowTime, 500);
    EXPECT_TRUE(s.UseQuotationNet);
    EXPECT_EQ(s.MainMenuW, 320);
    EXPECT_EQ(s.ProfitColor, 255);
    EXPECT_EQ(s.LoseColor, 32768);
    EXPECT_EQ(s.FundHold, 0);
    EXPECT_EQ(s.AlphaBlendValue, 50);
    EXPECT_EQ(s.WithDrawAllType, 0);
    EXPECT_EQ(s.statusColors[1], 16711680); // ColorNotReport
    EXPECT_EQ(s.statusColors[2], 8388736);  // ColorWaitReport
    EXPECT_EQ(s.statusColors[7], 255);      // ColorCancel
    EXPECT_EQ(s.statusColors[9], 32768);    // ColorAllOver
    EXPECT_EQ(s.sounds[0], inProgram("res/sound/委托成功.WAV"));
    EXPECT_EQ(s.sounds[3], inProgram("res/sound/撤单成功.WAV"));
    // Times are milliseconds since midnight: 9 * 3600000 = 32400000 is 9:00, and the last entry,
    // 33300000, is 9:15. The closing times below are 15:00 and 15:15 in the same way.
    EXPECT_EQ(s.openTimes, (std::array<int, 4>{32400000, 32400000, 32400000, 33300000}));
    EXPECT_EQ(s.closeTimes, (std::array<int, 4>{54000000, 54000000, 54000000, 54900000}));

    OperatorRecord op;
    s.applyTo(op);
    const TROperator& r = op.record();
    EXPECT_EQ(byteAt(r, 258), 1);       // DlClickWithDrawShowMessageBox
    EXPECT_EQ(byteAt(r, 260), 0);       // ConfirmEntrust
    // The byte is the inverse of the style number: EntrustOrderStyle 1 gives 0 here, while style 0
    // gives 1 in the next test.
    EXPECT_EQ(byteAt(r, 277), 0);       // Style 1: not horizontal
    EXPECT_EQ(tradeInt32At(r, 279), 1); // SoundTimes
    EXPECT_EQ(tradeInt32At(r, 286), 300);
    EXPECT_EQ(r.DopOpenNeedConfirm, 1);
    EXPECT_EQ(r.ShowNameOnTask, 1);
    EXPECT_EQ(r.SHFirstCloseToday, 1);
    EXPECT_EQ(r.UPDOWNTAB, 1);
}

TEST_F(TradeSettingsTest, NewAccountStartsFromDefaultIni) {
    useDefaultIniFixture();
    const TradeSettings s = TradeSettings::load(tradeIni(), false);
    ASSERT_TRUE(QFile::exists(inAccount("MyTrade.ini")));

    const IniFile myTrade(inAccount("MyTrade.ini"));
    // Read from the account's own file, not from s, to prove that load stored the sound paths
    // there in full, under the program folder.
    EXPECT_EQ(myTrade.readString("Param", "EntrustOKSound"), inProgram("res/sound/委托成功.WAV"));
    EXPECT_EQ(myTrade.readString("Param", "WithDrawSound"), inProgram("res/sound/撤单成功.WAV"));
    EXPECT_EQ(s.sounds[1], inProgram("res/sound/委托失败.WAV"));
    EXPECT_EQ(myTrade.readString("Hexlune", "A"), "cu2409");

    EXPECT_TRUE(s.UseHexlune);
    EXPECT_FALSE(s.UseQuickMode);
    // The fallback is true, so a false answer can come only from a value held in MyTrade.ini; a
    // missing key would fail the test.
    EXPECT_FALSE(myTrade.readBool("Param", "UseQuickMode", true));
    EXPECT_TRUE(s.ConfirmEntrust);
    EXPECT_EQ(s.AutoLockSeconds, 60);
    EXPECT_EQ(s.WithDrawAllType, 0);
    EXPECT_EQ(s.FlashShowTime, 100);
    EXPECT_TRUE(s.UseHQFlash);
    EXPECT_EQ(s.FlashEntrustPrice, 1);
    EXPECT_TRUE(s.ShowTotalHolds);
    EXPECT_EQ(s.statusColors[7], 123);
    EXPECT_EQ(s.hexlune[0], "IF2409");
    // Slots are numbered with the letters after the first ten, so key A is slot 10. The same rule
    // puts Z at 10 + 25 = 35, as the QuickMode check in the round trip shows.
    EXPECT_EQ(s.hexlune[10], "cu2409");
    EXPECT_TRUE(s.hexlune[1].isEmpty());
    EXPECT_EQ(s.openTimes[0], 34200000);
    // -1 is what exchangeTime returns for text it does not accept as a time. It differs from a
    // setting with no file behind it, which gets the default 32400000.
    EXPECT_EQ(s.openTimes[1], -1);
    EXPECT_EQ(s.openTimes[2], -1);
    EXPECT_EQ(s.closeTimes[3], 54900000);

    OperatorRecord op;
    s.applyTo(op);
    EXPECT_EQ(op.record().UseHexlune, 1);
    EXPECT_EQ(op.record().UseQuickMode, 0);
    EXPECT_EQ(byteAt(op.record(), 277), 1); // Style 0: horizontal panel
    EXPECT_EQ(tradeInt32At(op.record(), 286), 60);
}

// The second argument of load selects the English interface. The same fixture loaded with false
// gives ShowTotalHolds true, so the flag alone makes the difference here.
TEST_F(TradeSettingsTest, EnglishInterfaceNeverTotalsHoldings) {
    useDefaultIniFixture();
    EXPECT_FALSE(TradeSettings::load(tradeIni(), true).ShowTotalHolds);
}

TEST_F(TradeSettingsTest, ValuesRoundTripThroughTheWriters) {
    const TradeIniFile ini = tradeIni();
    ASSERT_TRUE(ini.WriteTradeIniInt("Param", "AutoLockTime", 2));
    // Written as text and expected back as the number 3, so the string and integer forms must be
    // interchangeable in the file.
    ASSERT_TRUE(ini.WriteTradeIniString("Param", "WithDrawAllType", "3"));
    ASSERT_TRUE(ini.WriteTradeIniInt("Param", "FundHold", 2));
    ASSERT_TRUE(ini.WriteTradeIniBool("Param", "ConfirmEntrust", true));
    // The default is true, so false is written: a value that was lost on the way would show up as
    // true.
    ASSERT_TRUE(ini.WriteTradeIniBool("Param", "DlClickWithDrawShowMessageBox", false));
    ASSERT_TRUE(ini.WriteTradeIniInt("PriceLink", "FlashShowTime", 250));
    ASSERT_TRUE(ini.WriteTradeIniString("QuickMode", "Z", "m2501"));
    ASSERT_TRUE(ini.WriteTradeIniBool("Param", "UseQuickMode", true));
    ASSERT_TRUE(ini.WriteTradeIniInt("Param", "NormalDefaultKp", 4));
    ASSERT_TRUE(ini.WriteTradeIniBool("Param", "EnableExchCode", true));
    const TradeSettings s = TradeSettings::load(ini, false);
    // The file holds minutes and the setting holds seconds: 2 * 60 = 120.
    EXPECT_EQ(s.AutoLockSeconds, 120);
    EXPECT_EQ(s.WithDrawAllType, 3);
    EXPECT_EQ(s.FundHold, 2);
    EXPECT_TRUE(s.ConfirmEntrust);
    EXPECT_FALSE(s.DlClickWithDrawShowMessageBox);
    EXPECT_EQ(s.FlashShowTime, 250);
    EXPECT_EQ(s.quickMode[35], "m2501");
    EXPECT_TRUE(s.UseQuickMode);

    OperatorRecord op;
    s.applyTo(op);
    EXPECT_EQ(byteAt(op.record(), 239), 3);       // WithDrawAllType
    EXPECT_EQ(tradeInt32At(op.record(), 479), 2); // FundHold
    EXPECT_EQ(tradeInt32At(op.record(), 491), 4); // NormalDefaultKp
    EXPECT_EQ(byteAt(op.record(), 502), 1);       // EnableExchCode
}

// A negative lock time is replaced by one minute: -3 gives 60, neither -180 nor the 300 seconds
// that apply when no file exists.
TEST_F(TradeSettingsTest, NegativeLockTimeLocksAfterOneMinute) {
    ASSERT_TRUE(tradeIni().WriteTradeIniInt("Param", "AutoLockTime", -3));
    EXPECT_EQ(TradeSettings::load(tradeIni(), false).AutoLockSeconds, 60);
}

// Accepted text is hours and minutes around a single colon, with or without a leading zero: 9:30
// is (9 * 60 + 30) * 60000 = 34200000. A missing or second colon, an empty part or a letter gives
// -1. So does 99999:0, whose 359996400000 milliseconds would not fit a 32-bit int.
TEST(TradeSettingsTime, ExchangeTimes) {
    struct Row {
        const char* text;
        int ms;
    };
    const Row rows[] = {
        {"9:30", 34200000}, {"09:30", 34200000}, {"15:15", 54900000},
        {"0930", -1},       {"09:30:00", -1},    {"", -1},
        {"a:30", -1},       {"9:", -1},          {"99999:0", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TradeSettings::exchangeTime(row.text), row.ms) << row.text;
}

} // namespace
