/*
 * Follows a login site's answer from compressed block to stored settings: decompression, the
 * version gate, splitting into fields, TSiteAnswer::fromFields and the writing of Client.ini.
 * Input is built by the inverse steps, LoginSite::compress for a block and scrambled for a text.
 * answerFields supplies a full list of 25 fields that tests shorten or alter, since a shorter
 * answer is still read and its absent fields fall back to defaults. The ini files lie in a
 * QTemporaryDir, so no real settings are touched.
 */
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CodecKeys.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSite.h"
#include "LoginSiteAnswer.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TextScrambler.h"

namespace {

// Encoding and decoding must use the same keys, so the tests pass this one set to both sides.
const ScramblerKeys kKeys = CodecDefaults::scrambler;

// The conversion to GBK comes before the scrambling, because the scrambler works on the bytes that
// the reading side later turns back from GBK.
std::string scrambled(const std::string& utf8) {
    return TextScrambler::encode(GbkText::fromUtf8(utf8), kKeys);
}

// Twenty-five fields whose flags are all set, cut to `count`.
QStringList answerFields(int count) {
    // Position gives the meaning: field 8 is the download type, 9 the update path, 11 the version
    // text, 20 the component versions. Field 0 is split again at semicolons, with the trade server
    // in parts 0 to 7 and the push server in parts 10 to 17. Inserting an entry would shift all
    // that follow.
    QStringList fields{
        "T名;10.0.0.1 ;7001;x;pwd;cp;ca.pem;kp;x;x;P名;10.0.0.2;7002;x;ssl;cp2;cb.pem;kp2",
        "unread",
        "STATION",
        "http://cfmmc",
        "1",
        "2",
        "comm",
        "滚动",
        "3",
        "/upd/x.exe",
        "1",
        "2.5.0;1",
        "2",
        "1",
        "1",
        "unread",
        "1",
        "1",
        "unread",
        "1",
        "comp=1.2",
        "风险S",
        "风险T",
        "1",
        "1"};
    return fields.mid(0, count);
}

} // namespace

TEST(TSiteAnswer, ServersOfFieldZero) {
    const TSiteAnswer a = TSiteAnswer::fromFields(answerFields(25));
    EXPECT_EQ(a.tradeSiteName, "T名");
    EXPECT_EQ(a.tradeAddress, "10.0.0.1");
    EXPECT_EQ(a.tradePort, 7001);
    EXPECT_EQ(a.tradeSafeLevel, "pwd");
    EXPECT_EQ(a.tradeCommPwd, "cp");
    EXPECT_EQ(a.tradeCertFile, "ca.pem");
    EXPECT_EQ(a.tradeCertPwd, "kp");
    EXPECT_EQ(a.pushSiteName, "P名");
    EXPECT_EQ(a.pushAddress, "10.0.0.2");
    EXPECT_EQ(a.pushPort, 7002);
    EXPECT_EQ(a.pushSafeLevel, "ssl");
    EXPECT_EQ(a.pushCommPwd, "cp2");
    EXPECT_EQ(a.pushCertFile, "cb.pem");
    EXPECT_EQ(a.pushCertPwd, "kp2");
    EXPECT_EQ(a.siteStation, "STATION");
    EXPECT_EQ(a.serverVersion, "2.5.0;1");
    // The part of field 11 before the semicolon, while serverVersion keeps the whole "2.5.0;1".
    EXPECT_EQ(a.updateMode, "2.5.0");

    QStringList odd = answerFields(25);
    // Three parts only, and a port that is no number. The unreadable port becomes 0, and the push
    // parts, which are absent, become 0 and empty text instead of being read past the end.
    odd[0] = "T;10.0.0.1;port?";
    const TSiteAnswer b = TSiteAnswer::fromFields(odd);
    EXPECT_EQ(b.tradePort, 0);
    EXPECT_EQ(b.pushPort, 0);
    EXPECT_EQ(b.pushAddress, "");
}

TEST(TSiteAnswer, FlagsByFieldCount) {
    // A count of n holds fields 0 to n - 1. With 16, field 16 is absent and the reverse buttons
    // are still on, so their default is on; unified authentication, field 17, defaults to off. The
    // risk notices need 23 fields, and the last two flags need all 25.
    struct Case {
        int count;
        bool reverse;
        bool unified;
        bool inverted;
        const char* components;
        bool notices;
        // Has three states: no value means that the answer was too short to say, which differs
        // from a plain no.
        std::optional<bool> agent;
        bool last;
    } cases[] = {
        {16, true, false, false, "", false, std::nullopt, false},
        {17, true, false, false, "", false, std::nullopt, false},
        {21, true, true, true, "comp=1.2", false, std::nullopt, false},
        {23, true, true, true, "comp=1.2", true, std::nullopt, false},
        {25, true, true, true, "comp=1.2", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const TSiteAnswer a = TSiteAnswer::fromFields(answerFields(c.count));
        EXPECT_EQ(a.fieldCount, c.count);
        EXPECT_EQ(a.reverseButtonsEnabled, c.reverse);
        EXPECT_EQ(a.unifiedAuthEnabled, c.unified);
        EXPECT_EQ(a.riskRatioInverted, c.inverted);
        EXPECT_EQ(a.componentVersions, c.components);
        EXPECT_EQ(a.riskNoticeS.has_value(), c.notices);
        EXPECT_EQ(a.riskNoticeT.has_value(), c.notices);
        if (c.notices) {
            EXPECT_EQ(*a.riskNoticeS, "风险S");
            EXPECT_EQ(*a.riskNoticeT, "风险T");
        }
        EXPECT_EQ(a.agentClientSetup, c.agent);
        EXPECT_EQ(a.lastOperatorFlag, c.last);
        EXPECT_TRUE(a.bookingEnabled);
        EXPECT_TRUE(a.historyQueryEnabled);
    }
}

TEST(TSiteAnswer, FlagsOffWhenTheirFieldIsNotOne) {
    QStringList fields = answerFields(25);
    // The indexes of the seven flags checked below, in the same order: 13 is booking, 14 the
    // history query, up to 24 for the last operator flag.
    for (int i : {13, 14, 16, 17, 19, 23, 24})
        fields[i] = "0";
    const TSiteAnswer a = TSiteAnswer::fromFields(fields);
    EXPECT_FALSE(a.bookingEnabled);
    EXPECT_FALSE(a.historyQueryEnabled);
    EXPECT_FALSE(a.reverseButtonsEnabled);
    EXPECT_FALSE(a.unifiedAuthEnabled);
    EXPECT_FALSE(a.riskRatioInverted);
    // Compared with false instead of using EXPECT_FALSE, which would only ask whether a value is
    // present. An empty optional does not equal false, so the field must have been read.
    EXPECT_EQ(a.agentClientSetup, false);
    EXPECT_FALSE(a.lastOperatorFlag);
}

TEST(LoginSiteAnswer, SettingsWrittenToClientIni) {
    QTemporaryDir dir;
    // Both cases write to this one file, so the second also shows that earlier values are
    // replaced.
    IniFile ini(dir.filePath("Client.ini"));
    struct Case {
        const char* downloadType;
        const char* url;
    } cases[] = {{"2", "/upd/x.exe"}, {"3", "10.9.8.7 /upd/x.exe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloadType);
        QStringList fields = answerFields(25);
        fields[8] = c.downloadType;
        LoginSiteAnswer::writeSettings(ini, TSiteAnswer::fromFields(fields), "10.9.8.7");
        EXPECT_EQ(ini.readString("CFMMC", "URL"), "http://cfmmc");
        EXPECT_EQ(ini.readString("CFMMC", "AutoLogin"), "1");
        EXPECT_EQ(ini.readString("MonthBill", "QueryType"), "2");
        // This value is stored encoded, so it is decoded for the comparison, and the next check
        // makes sure that the plain text is not in the file.
        EXPECT_EQ(TToolKit::DecodeText(ini.readString("Param", "CommFiled").toStdString()), "comm");
        EXPECT_NE(ini.readString("Param", "CommFiled"), "comm");
        EXPECT_EQ(ini.readString("Param", "MoveHint"), "滚动");
        EXPECT_EQ(ini.readString("在线升级", "DownloadType"), c.downloadType);
        EXPECT_EQ(ini.readString("在线升级", "URL"), c.url);
        EXPECT_EQ(ini.readString("Param", "UseConfirmCode"), "1");
        EXPECT_EQ(ini.readString("Param", "ConfirmCodeType"), "2");
    }
}

TEST(LoginSiteAnswer, VersionGate) {
    using V = LoginSiteAnswer::VersionGate::Verdict;
    struct Case {
        const char* name;
        std::string decompressed;
        V verdict;
        const char* minimum;
    } cases[] = {
        {"empty", "", V::EndProgram, ""},
        {"blank", " \r\n\t", V::EndProgram, ""},
        {"servers", scrambled("S;1.1.1.1;1#x#y"), V::GoOn, ""},
        {"lower-case false is no refusal", scrambled("false#2.0#0#1#u"), V::GoOn, ""},
        {"refuse", scrambled("FALSE#2.0.0.1#0#1#u"), V::Refuse, "2.0.0.1"},
        {"offer", scrambled("FALSE#2.0.0.1#1#3#/u.exe"), V::OfferUpdate, "2.0.0.1"},
        {"unknown action", scrambled("FALSE#2.0.0.1#7"), V::Stay, "2.0.0.1"},
        {"refusal without fields", scrambled("FALSE"), V::Stay, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gate = LoginSiteAnswer::checkVersionGate(c.decompressed, kKeys);
        EXPECT_EQ(gate.verdict, c.verdict);
        EXPECT_EQ(gate.minimumVersion, c.minimum);
    }
}

TEST(LoginSiteAnswer, UpdateOfferWrittenToClientIni) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Client.ini"));
    // Fields 3 and 4 of the refusal are the download type and path. Type 3 again puts the site
    // before the path.
    const auto gate = LoginSiteAnswer::checkVersionGate(scrambled("FALSE#2.0#1#3#/u.exe"), kKeys);
    LoginSiteAnswer::writeUpdateOffer(ini, gate, "site.example");
    EXPECT_EQ(ini.readString("在线升级", "DownloadType"), "3");
    EXPECT_EQ(ini.readString("在线升级", "URL"), "site.example /u.exe");
}

TEST(LoginSiteAnswer, DecompressionIsJudged) {
    const std::string text = scrambled("S;1.1.1.1;1#a#b");
    const std::string block = LoginSite::compress(text);
    ASSERT_FALSE(block.empty());

    EXPECT_EQ(LoginSiteAnswer::decompress(block, 4096), text);
    // Text ends at the first NUL.
    EXPECT_EQ(LoginSiteAnswer::decompress(LoginSite::compress(std::string("AB\0CD", 5)), 4096),
              "AB");
    // A text of exactly the room's size has no NUL and is read whole.
    const std::string full(4096, 'Q');
    EXPECT_EQ(LoginSiteAnswer::decompress(LoginSite::compress(full), 4096), full);
    // Longer than the room: what fits is the text.
    const auto overrun =
        LoginSiteAnswer::decompress(LoginSite::compress(std::string(5000, 'Q')), 2048);
    // ASSERT, because the lines below dereference the result. The exact size is left open up to
    // 2048, and the text is compared with as many Qs as came out.
    ASSERT_TRUE(overrun);
    EXPECT_LE(overrun->size(), 2048u);
    EXPECT_EQ(*overrun, std::string(overrun->size(), 'Q'));
    // A damaged or cut block is no answer, never an empty one.
    EXPECT_FALSE(LoginSiteAnswer::decompress(block.substr(0, block.size() / 2), 4096));
    // EXPECT_FALSE asks whether a text is present at all, so returning an empty string here would
    // fail the test.
    EXPECT_FALSE(LoginSiteAnswer::decompress(std::string(40, '\x7F'), 4096));
    EXPECT_FALSE(LoginSiteAnswer::decompress("", 4096));
}

// Only # separates fields; the semicolon stays inside the first one for later splitting. The
// closing # gives an empty third field, which must be kept because the number of fields decides
// which settings count as present.
TEST(LoginSiteAnswer, FieldsAreDescrambledAndSplit) {
    const QStringList fields = LoginSiteAnswer::fields(scrambled("交易;1#二#"), kKeys);
    EXPECT_EQ(fields, (QStringList{"交易;1", "二", ""}));
}
