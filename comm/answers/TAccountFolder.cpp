/*
 * Builds the account folder's path from the fund account text and refuses names that are not a
 * single plain folder name.
 */
#include "TAccountFolder.h"

#include <QDir>

bool TAccountFolder::IsSafeName(const QString& name) {
    // Two dots are refused anywhere in the name, so "12..3" fails as well as "..".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 0x20) {
            return false;
        }
    }
    return true;
}

std::optional<QString> TAccountFolder::PathFor(const QString& programFolder,
                                               const QString& fundAccount) {
    const QString name = fundAccount.trimmed();
    if (!IsSafeName(name)) {
        return std::nullopt;
    }
    return QDir(programFolder).filePath(name);
}
