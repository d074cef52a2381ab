/*
 * Translates between the numbered site keys of the ini file and two forms in memory: raw strings
 * for editing and packed GBK entries for use. Both readers trust Count for the number of keys to
 * visit, so saveSites() must keep Count and the keys in step.
 */
#include "LoginSiteList.h"

#include <cstring>

#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"

QStringList LoginSiteList::readSites(const IniFile& clientIni) {
    QStringList sites;
    const int count = clientIni.readInteger(section(), QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i)
        sites << clientIni.readString(section(), siteKey(i));
    return sites;
}

void LoginSiteList::saveSites(IniFile& clientIni, const QStringList& sites) {
    // The old count is read before it is overwritten: going from five sites to three, Server4 and
    // Server5 would otherwise stay behind.
    const int oldCount = clientIni.readInteger(section(), QStringLiteral("Count"), 0);
    for (int i = 1; i <= oldCount; ++i)
        if (clientIni.valueExists(section(), siteKey(i)))
            clientIni.deleteKey(section(), siteKey(i));
    clientIni.writeInteger(section(), QStringLiteral("Count"), static_cast<int>(sites.size()));
    for (int i = 0; i < sites.size(); ++i)
        clientIni.writeString(section(), siteKey(i + 1), sites.at(i));
}

std::vector<LoginSiteEntry> LoginSiteList::readEntries(const IniFile& clientIni) {
    std::vector<LoginSiteEntry> entries;
    const int count = clientIni.readInteger(section(), QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i)
        entries.push_back(
            entryFromValue(clientIni.readString(section(), siteKey(i), missingSite())));
    return entries;
}

// Missing fields read as empty text, since value(n) accepts an index past the end; a port that is
// no number becomes 0.
LoginSiteEntry LoginSiteList::entryFromValue(const QString& value) {
    LoginSiteEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const QStringList parts = value.split(QLatin1Char(';'));
    setFixedText(entry.name, GbkText::fromQString(parts.value(0)).toStdString());
    setFixedText(entry.address, GbkText::fromQString(parts.value(1)).toStdString());
    bool ok = false;
    const int port = parts.value(2).trimmed().toInt(&ok);
    // Ports above 32767 turn negative here: 40000 is stored as -25536, and the cast in entryPort()
    // gives 40000 again.
    entry.port = static_cast<std::int16_t>(ok ? port : 0);
    return entry;
}

QString LoginSiteList::entryName(const LoginSiteEntry& entry) {
    return GbkText::toQString(fixedText(entry.name));
}

QString LoginSiteList::entryAddress(const LoginSiteEntry& entry) {
    return GbkText::toQString(fixedText(entry.address));
}

quint16 LoginSiteList::entryPort(const LoginSiteEntry& entry) {
    return static_cast<quint16>(entry.port);
}
