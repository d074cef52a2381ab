#pragma once

#include "TProxyInfo.h"

class IniFile;

// Client.ini [proxy]. The password is written only in its protected form
// (StoredSecret); a plain value from an older version is read as it stands and
// replaced by the protected form at the next write.
class ProxySettings {
public:
    static TProxyInfo read(const IniFile& clientIni);
    static void write(IniFile& clientIni, const TProxyInfo& proxy);
    static QString typeName(int type);
    static QString section() { return QStringLiteral("proxy"); }
};
