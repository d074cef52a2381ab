#pragma once

#include <optional>

#include <QString>

// Secrets kept in settings files (the proxy password): encrypted and
// authenticated with a per-user key that only the user can read, and written
// as text behind a marker prefix. A value without the prefix is a plain value
// from an older version; it is used as it stands.
class StoredSecret {
public:
    static QString protect(const QString& plain);
    // The plain value; nothing when a protected value cannot be opened (no key,
    // another user's key, or a damaged text).
    static std::optional<QString> reveal(const QString& stored);
    static bool isProtected(const QString& stored);

    static QString prefix() { return QStringLiteral("VLTSEC1:"); }

    // The key file: created on first use with mode 0600. Tests point it elsewhere.
    static QString keyFile();
    static void setKeyFile(const QString& path);
};
