#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "LoginSiteEntry.h"

class IniFile;

// The login sites of Client.ini [LoginServer]: "Count" and the keys "Server1"
// up to "Server<Count>", each "name;address;port".
class LoginSiteList {
public:
    // The site values as the settings dialog edits them; a missing key reads empty.
    static QStringList readSites(const IniFile& clientIni);
    // Replaces the stored list: the old keys go, the new ones are written from 1 on.
    static void saveSites(IniFile& clientIni, const QStringList& sites);

    // The sites as the main window keeps them; a missing key reads as the
    // built-in test site.
    static std::vector<LoginSiteEntry> readEntries(const IniFile& clientIni);
    static LoginSiteEntry entryFromValue(const QString& value);
    static QString entryName(const LoginSiteEntry& entry);
    static QString entryAddress(const LoginSiteEntry& entry);
    static quint16 entryPort(const LoginSiteEntry& entry);

    static QString section() { return QStringLiteral("LoginServer"); }
    static QString siteKey(int number) { return QStringLiteral("Server%1").arg(number); }
    static QString missingSite() { return QStringLiteral("test;127.0.0.1;8008"); }
};
