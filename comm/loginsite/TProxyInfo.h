#pragma once

#include <QString>

// The proxy settings of Client.ini [proxy], fields in the system's order.
struct TProxyInfo {
    enum Type { Socks4 = 0, Socks5 = 1, Http = 2 };

    bool useProxy = false;
    int type = Socks4;
    QString address = QStringLiteral("127.0.0.1");
    int port = 1080;
    bool userCheck = false;
    QString userName;
    QString password; // plain, in memory only
};
