#include "CfmmcLink.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString Encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString CfmmcLink::defaultSiteAddress() {
    return QStringLiteral("https://investor.monitoring-centre.example");
}

bool CfmmcLink::hasKey(const QString& companyId, const QString& keyId, const QString& password) {
    return !companyId.isEmpty() && !keyId.isEmpty() && !password.isEmpty();
}

QString CfmmcLink::loginAddress(const QString& base, const QString& companyId,
                                const QString& account, const QString& keyId,
                                const QString& password) {
    if (!hasKey(companyId, keyId, password))
        return base;
    // The values come from the server and the user's account: none may add a
    // parameter or end the address.
    return base + QStringLiteral("/loginByKey.do?companyID=") + Encoded(companyId) +
           QStringLiteral("&userid=") + Encoded(account.trimmed()) + QStringLiteral("&keyid=") +
           Encoded(keyId) + QStringLiteral("&passwd=") + Encoded(password);
}

bool CfmmcLink::markOpenedToday(const QString& dayFile, const QDate& today) {
    const QFileInfo info(dayFile);
    if (info.exists() && info.lastModified().date() == today)
        return false;
    QFile file(dayFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Dated by the program's clock, which the day is judged by.
    return file.setFileTime(QDateTime(today, QTime(12, 0)), QFileDevice::FileModificationTime);
}
