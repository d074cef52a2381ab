#pragma once

#include <QDate>
#include <QString>

// The monitoring centre's investor-service site: its login address and the day
// file that lets the site open by itself once a day.
class CfmmcLink {
public:
    // Client.ini [CFMMC] SiteAddress, a secure web address of our choosing.
    static QString defaultSiteAddress();

    // With all four values the key login: base + "/loginByKey.do?companyID=...
    // &userid=...&keyid=...&passwd=..." with every value percent-encoded; else the
    // bare base address.
    static QString loginAddress(const QString& base, const QString& companyId,
                                const QString& account, const QString& keyId,
                                const QString& password);
    static bool hasKey(const QString& companyId, const QString& keyId, const QString& password);

    // "ShowCfmmcBill.ini": false when it already records `today` or cannot be
    // written; otherwise it is created or emptied and dated `today`.
    static bool markOpenedToday(const QString& dayFile, const QDate& today);
};
