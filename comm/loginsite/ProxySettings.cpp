/*
 * Moves the proxy settings between a TProxyInfo and their ini section, passing the password
 * through StoredSecret on the way in and out. The two directions must use the same key names, or a
 * saved setting would come back as its default.
 */
#include "ProxySettings.h"

#include "IniFile.h"
#include "StoredSecret.h"

TProxyInfo ProxySettings::read(const IniFile& clientIni) {
    // A default-built TProxyInfo supplies the fallbacks, so a missing key and a fresh object
    // agree.
    const TProxyInfo defaults;
    TProxyInfo proxy;
    proxy.useProxy = clientIni.readBool(section(), QStringLiteral("UseProxy"), defaults.useProxy);
    proxy.type = clientIni.readInteger(section(), QStringLiteral("ProxyType"), defaults.type);
    proxy.address = clientIni.readString(section(), QStringLiteral("ip"), defaults.address);
    proxy.port = clientIni.readInteger(section(), QStringLiteral("port"), defaults.port);
    proxy.userCheck =
        clientIni.readBool(section(), QStringLiteral("UserCheck"), defaults.userCheck);
    proxy.userName = clientIni.readString(section(), QStringLiteral("user_name"));
    // A protected value that cannot be opened, for instance because the key file is gone, reads as
    // an empty password rather than failing the whole read.
    proxy.password =
        StoredSecret::reveal(clientIni.readString(section(), QStringLiteral("password")))
            .value_or(QString());
    return proxy;
}

void ProxySettings::write(IniFile& clientIni, const TProxyInfo& proxy) {
    clientIni.writeBool(section(), QStringLiteral("UseProxy"), proxy.useProxy);
    clientIni.writeInteger(section(), QStringLiteral("ProxyType"), proxy.type);
    // The type is stored twice, as number and as name; read() uses only the number.
    clientIni.writeString(section(), QStringLiteral("proxy_type"), typeName(proxy.type));
    clientIni.writeString(section(), QStringLiteral("ip"), proxy.address);
    clientIni.writeInteger(section(), QStringLiteral("port"), proxy.port);
    clientIni.writeBool(section(), QStringLiteral("UserCheck"), proxy.userCheck);
    clientIni.writeString(section(), QStringLiteral("user_name"), proxy.userName);
    // An empty password is written as it is, so saving without one needs no key file.
    clientIni.writeString(section(), QStringLiteral("password"),
                          proxy.password.isEmpty() ? QString()
                                                   : StoredSecret::protect(proxy.password));
}

// Any number other than the two cases counts as socks4.
QString ProxySettings::typeName(int type) {
    switch (type) {
    case TProxyInfo::Socks5:
        return QStringLiteral("socks5");
    case TProxyInfo::Http:
        return QStringLiteral("http");
    default:
        return QStringLiteral("socks4");
    }
}
