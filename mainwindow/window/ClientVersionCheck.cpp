#include "ClientVersionCheck.h"

#include <QStringList>

namespace {

// Gives `missing` for a part that is absent or not a whole number, such as "12b".
int NumberAt(const QStringList& parts, int index, int missing) {
    if (index >= parts.size())
        return missing;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    return ok ? value : missing;
}

} // namespace

bool ClientVersionCheck::IsServerVersionNewer(const QString& serverVersionText,
                                              const QString& ownVersion) {
    const QStringList fields = serverVersionText.split(QLatin1Char(';'));
    if (fields.size() <= 3)
        return false;
    const QStringList server = fields[3].split(QLatin1Char('.'));
    const QStringList own = ownVersion.split(QLatin1Char('.'));
    const int serverThird = NumberAt(server, 2, 0);
    const int ownThird = NumberAt(own, 2, 0);
    if (serverThird != ownThird)
        return serverThird > ownThird;
    return NumberAt(server, 3, 0) > NumberAt(own, 3, 0);
}

bool ClientVersionCheck::IsComponentVersionNewer(const QString& listed,
                                                 const QString& fileVersion) {
    QString listedText = listed;
    QString fileText = fileVersion;
    if (!listedText.contains(QLatin1Char('.'))) {
        listedText.replace(QStringLiteral(", "), QStringLiteral("."));
        fileText.replace(QStringLiteral(", "), QStringLiteral("."));
    }
    const QStringList a = listedText.split(QLatin1Char('.'));
    const QStringList b = fileText.split(QLatin1Char('.'));
    const int listedThird = NumberAt(a, 2, -1);
    const int fileThird = NumberAt(b, 2, -1);
    if (listedThird != fileThird)
        return listedThird > fileThird;
    return NumberAt(a, 3, -1) > NumberAt(b, 3, -1);
}
