/*
 * Checks how the client options are read from an ini file, which defaults stand in for missing
 * keys, and how the options are put into the operator record. Loading can also write: when the
 * version tip is due, the running version is stored, so a second load gives a different answer.
 * Each fixture test works on a Client.ini in the fixture's program folder.
 */
#include <cstring>

#include "ClientParams.h"
#include "IniFile.h"
#include "OperatorRecord.h"
#include "SettingsFolders.h"
#include "TToolKit.h"

namespace {

class ClientParamsTest : public SettingsFolders {
protected:
    QString clientIni() const { return inProgram(QStringLiteral("Client.ini")); }
};

TEST_F(ClientParamsTest, MissingFileGivesTheDefaults) {
    IniFile ini(clientIni());
    const ClientParams params = ClientParams::load(ini, "1.0.0.0");
    EXPECT_TRUE(params.moveHint.isEmpty());
    EXPECT_FALSE(params.cfmmcAutoLogin);
    EXPECT_EQ(params.monthBillQueryType, 2);
    EXPECT_EQ(params.commFiledFlags, (std::array<bool, 4>{}));
    EXPECT_TRUE(params.bankNotice.isEmpty());
    EXPECT_FALSE(params.newVersionTip);
    EXPECT_FALSE(params.priceHeightNoLimit);
}

TEST_F(ClientParamsTest, StoredOptionsAreRead) {
    IniFile ini(clientIni());
    ini.writeString("Param", "MoveHint", "欢迎使用");
    ini.writeBool("CFMMC", "AutoLogin", true);
    ini.writeInteger("MonthBill", "QueryType", 0);
    // The flags are stored encoded, one digit each: "1001" turns on the first and the fourth.
    ini.writeString("Param", "CommFiled", QString::fromStdString(TToolKit::EncodeText("1001")));
    // The outer spaces are cut off and "^" becomes a line break.
    ini.writeString("Param", "转帐提示信息", "  银行转帐^请在交易时间内  ");
    ini.writeString("Common", "PriceHeightNoLimit", "1");
    const ClientParams params = ClientParams::load(ini, "1.0.0.0");
    EXPECT_EQ(params.moveHint, "欢迎使用");
    EXPECT_TRUE(params.cfmmcAutoLogin);
    EXPECT_EQ(params.monthBillQueryType, 0);
    EXPECT_EQ(params.commFiledFlags, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(params.bankNotice, "银行转帐\n请在交易时间内");
    EXPECT_TRUE(params.priceHeightNoLimit);
}

TEST_F(ClientParamsTest, ShortCommFiledLeavesTheLaterFlagsOff) {
    IniFile ini(clientIni());
    ini.writeString("Param", "CommFiled", QString::fromStdString(TToolKit::EncodeText("01")));
    EXPECT_EQ(ClientParams::load(ini, "1.0.0.0").commFiledFlags,
              (std::array<bool, 4>{false, true, false, false}));
}

TEST_F(ClientParamsTest, NewerProgramShowsTheTipOnce) {
    IniFile ini(clientIni());
    // No version is stored yet, so build 231 counts as newer. This load stores the version, which
    // is why the second load shows no tip.
    EXPECT_TRUE(ClientParams::load(ini, "6.1.3.231").newVersionTip);
    EXPECT_EQ(ini.readString("Param", "LastTipVer"), "6.1.3.231");
    EXPECT_FALSE(ClientParams::load(ini, "6.1.3.231").newVersionTip);
}

TEST_F(ClientParamsTest, SameOrOlderProgramShowsNoTip) {
    IniFile ini(clientIni());
    ini.writeString("Param", "LastTipVer", "6.1.3.230");
    EXPECT_FALSE(ClientParams::load(ini, "6.1.3.230").newVersionTip);
    EXPECT_FALSE(ClientParams::load(ini, "7.0.0.12").newVersionTip);
    EXPECT_EQ(ini.readString("Param", "LastTipVer"), "6.1.3.230");
}

TEST(ClientParamsVersion, BuildNumberIsTheFourthNumber) {
    EXPECT_EQ(ClientParams::buildNumber("6.1.3.230"), 230);
    // A missing or non-numeric fourth number counts as 0.
    EXPECT_EQ(ClientParams::buildNumber("6.1.3"), 0);
    EXPECT_EQ(ClientParams::buildNumber("6.1.3.x"), 0);
}

TEST_F(ClientParamsTest, RecordShare) {
    IniFile ini(clientIni());
    ini.writeString("Param", "MoveHint", "公告");
    ini.writeBool("CFMMC", "AutoLogin", true);
    OperatorRecord op;
    ClientParams::load(ini, "1.0.0.0").applyTo(op);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&op.record());
    EXPECT_EQ(op.text(offsetof(TROperator, MoveHint)), "公告");
    EXPECT_EQ(bytes[offsetof(TROperator, CfmmcAutoLogin)], 1);
    std::int32_t queryType = 0;
    // The literal offset pins the field's place in the record. As 358 is not a multiple of four,
    // the value is copied out and not read through an integer pointer. The 2 is the default, since
    // the file holds no QueryType.
    std::memcpy(&queryType, bytes + 358, sizeof queryType);
    EXPECT_EQ(queryType, 2);
}

} // namespace
