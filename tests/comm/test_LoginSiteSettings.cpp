/*
 * Exercises the stored client settings: the list of login sites, the proxy settings and the
 * protection of the proxy password. The files live in a temporary folder that belongs to one test.
 * StoredSecret holds the key file's path outside the fixture, so the path is set before a test and
 * cleared after it. Some tests open a second IniFile on the same path, which shows that the values
 * reached the file and not just the object that wrote them.
 */
#include <cstring>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "IniFile.h"
#include "LoginSiteList.h"
#include "ProxySettings.h"
#include "StoredSecret.h"

namespace {

class SiteSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The keys folder is not made here; creating it is left to StoredSecret.
        StoredSecret::setKeyFile(dir_.filePath("keys/secret.key"));
    }
    void TearDown() override { StoredSecret::setKeyFile({}); }
    QString path() const { return dir_.filePath("Client.ini"); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(SiteSettings, SaveAndDeleteSites) {
    IniFile ini(path());
    // The steps run on one file in this order, since a save has to clean up after the longer list
    // before it. Dropping B moves C from key 3 to key 2, and key 3 must go.
    struct Step {
        const char* name;
        QStringList sites;
        int highestKeyLeft;
    } steps[] = {
        {"three", {"甲;10.0.0.1;7001", "B;10.0.0.2;7002", "C;host.example;7003"}, 3},
        {"one deleted", {"甲;10.0.0.1;7001", "C;host.example;7003"}, 2},
        {"only one", {"C;host.example;7003"}, 1},
        {"none", {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        LoginSiteList::saveSites(ini, step.sites);
        IniFile reread(path());
        // The default -1 tells a missing Count from a stored 0.
        EXPECT_EQ(reread.readInteger("LoginServer", "Count", -1), step.sites.size());
        EXPECT_EQ(LoginSiteList::readSites(reread), step.sites);
        for (int key = 1; key <= 3; ++key)
            EXPECT_EQ(reread.valueExists("LoginServer", LoginSiteList::siteKey(key)),
                      key <= step.highestKeyLeft)
                << key;
    }
}

// index and AutoFast share the section with the site keys, so a save may not clear the section as
// a whole.
TEST_F(SiteSettings, SavingLeavesOtherKeysAlone) {
    IniFile ini(path());
    ini.writeInteger("LoginServer", "index", 2);
    ini.writeBool("LoginServer", "AutoFast", true);
    LoginSiteList::saveSites(ini, {"A;1.1.1.1;1"});
    EXPECT_EQ(ini.readInteger("LoginServer", "index", 0), 2);
    EXPECT_TRUE(ini.readBool("LoginServer", "AutoFast", false));
}

TEST_F(SiteSettings, EntriesFromSiteValues) {
    // A port that is missing or not a number becomes 0. 65000 checks the unsigned 16-bit range; as
    // a signed value it would be -536. The last value is longer than its fields: 60 letters are
    // cut to 51 and 20 digits to 16.
    struct Case {
        QString value;
        const char* name;
        const char* address;
        quint16 port;
    } cases[] = {
        {"主站;192.168.1.10;8001", "主站", "192.168.1.10", 8001},
        {"x;h;port", "x", "h", 0},
        {"x;h;65000", "x", "h", 65000},
        {"only a name", "only a name", "", 0},
        {QString(60, 'N') + ";" + QString(20, '1') + ";1", "", "1111111111111111", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const LoginSiteEntry entry = LoginSiteList::entryFromValue(c.value);
        if (c.value.startsWith(QString(60, 'N'))) {
            // Cut to the widths, without terminators.
            EXPECT_EQ(std::memcmp(entry.name, QByteArray(51, 'N').constData(), 51), 0);
            // Compared by a fixed count, because a full field has no terminator at which a string
            // comparison could stop.
            EXPECT_EQ(std::memcmp(entry.address, QByteArray(16, '1').constData(), 16), 0);
        } else {
            EXPECT_EQ(LoginSiteList::entryName(entry), c.name);
        }
        EXPECT_EQ(LoginSiteList::entryAddress(entry), c.address);
        EXPECT_EQ(LoginSiteList::entryPort(entry), c.port);
    }
}

TEST_F(SiteSettings, AMissingSiteKeyReadsAsTheTestSite) {
    IniFile ini(path());
    // Count promises two sites, but the second key is absent. readEntries fills the gap with a
    // complete entry, while readSites hands back an empty string, so the two lists agree in length
    // and differ in content.
    ini.writeInteger("LoginServer", "Count", 2);
    ini.writeString("LoginServer", "Server1", "A;1.2.3.4;99");
    const auto entries = LoginSiteList::readEntries(ini);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(LoginSiteList::entryName(entries[1]), "test");
    EXPECT_EQ(LoginSiteList::entryAddress(entries[1]), "127.0.0.1");
    EXPECT_EQ(LoginSiteList::entryPort(entries[1]), 8008);
    EXPECT_EQ(LoginSiteList::readSites(ini), (QStringList{"A;1.2.3.4;99", ""}));
}

TEST_F(SiteSettings, ProxyDefaultsAndRoundTrip) {
    IniFile ini(path());
    const TProxyInfo defaults = ProxySettings::read(ini);
    EXPECT_FALSE(defaults.useProxy);
    EXPECT_EQ(defaults.type, 0);
    EXPECT_EQ(defaults.address, "127.0.0.1");
    EXPECT_EQ(defaults.port, 1080);
    EXPECT_FALSE(defaults.userCheck);
    EXPECT_EQ(defaults.userName, "");
    EXPECT_EQ(defaults.password, "");

    // The password holds a semicolon, a hash and an equals sign, which have a meaning in ini
    // files, and letters outside ASCII; the round trip must bring them back unchanged.
    TProxyInfo proxy{true, TProxyInfo::Http, "10.1.1.1", 3128, true, "张三", "pässwörd;#=1"};
    ProxySettings::write(ini, proxy);
    EXPECT_EQ(ini.readString("proxy", "proxy_type"), "http");
    const QString stored = ini.readString("proxy", "password");
    EXPECT_TRUE(StoredSecret::isProtected(stored));
    EXPECT_FALSE(stored.contains("pässwörd"));
    const TProxyInfo back = ProxySettings::read(IniFile(path()));
    EXPECT_TRUE(back.useProxy);
    EXPECT_EQ(back.type, TProxyInfo::Http);
    EXPECT_EQ(back.address, "10.1.1.1");
    EXPECT_EQ(back.port, 3128);
    EXPECT_TRUE(back.userCheck);
    EXPECT_EQ(back.userName, "张三");
    EXPECT_EQ(back.password, "pässwörd;#=1");
}

TEST_F(SiteSettings, PlainPasswordOfAnOlderVersionIsUsedAndProtectedAtTheNextSave) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The password is written bare, without the prefix of a protected value, so read has to take
    // it as it stands.
    file.write("[proxy]\r\nUseProxy=1\r\nUserCheck=1\r\nuser_name=bob\r\npassword=oldplain\r\n");
    file.close();
    IniFile ini(path());
    const TProxyInfo proxy = ProxySettings::read(ini);
    EXPECT_EQ(proxy.password, "oldplain");
    ProxySettings::write(ini, proxy);
    const QString stored = ini.readString("proxy", "password");
    EXPECT_TRUE(StoredSecret::isProtected(stored));
    EXPECT_EQ(ProxySettings::read(ini).password, "oldplain");
}

TEST_F(SiteSettings, KeyFileIsTheUsersAlone) {
    const QString sealed = StoredSecret::protect("secret");
    ASSERT_TRUE(StoredSecret::isProtected(sealed));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(StoredSecret::keyFile()).constData(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // Two protections of one value differ; both open.
    const QString again = StoredSecret::protect("secret");
    EXPECT_NE(sealed, again);
    EXPECT_EQ(StoredSecret::reveal(again), "secret");

    // A key opened to others is narrowed back to the owner.
    ::chmod(QFile::encodeName(StoredSecret::keyFile()).constData(), 0644);
    EXPECT_EQ(StoredSecret::reveal(sealed), "secret");
    ASSERT_EQ(::stat(QFile::encodeName(StoredSecret::keyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SiteSettings, DamagedOrForeignSecretsDoNotOpen) {
    const QString sealed = StoredSecret::protect("secret");
    QString flipped = sealed;
    const int at = StoredSecret::prefix().size() + 20;
    // Replaces 'A' by 'B' and anything else by 'A', so the character changes whatever stood there.
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(StoredSecret::reveal(flipped));
    EXPECT_FALSE(StoredSecret::reveal(StoredSecret::prefix() + "!!notbase64"));
    EXPECT_FALSE(StoredSecret::reveal(StoredSecret::prefix()));

    // Another user's key (here: another key file) cannot open it.
    StoredSecret::setKeyFile(dir_.filePath("other/secret.key"));
    // Makes the second key file exist, so the refusal comes from a different key and not from a
    // missing file.
    StoredSecret::protect("x");
    EXPECT_FALSE(StoredSecret::reveal(sealed));
}
