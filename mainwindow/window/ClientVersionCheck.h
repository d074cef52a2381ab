#pragma once

#include <QString>

// The version comparisons of the start-up version check.
class ClientVersionCheck {
public:
    // Sub-field 3 (';') of the server's version text against the program's own
    // version: only the third and fourth numbers count.
    static bool IsServerVersionNewer(const QString& serverVersionText, const QString& ownVersion);
    // A component's listed version against its file's version.
    static bool IsComponentVersionNewer(const QString& listed, const QString& fileVersion);
};
