#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port nothing listens on: one the system just gave out, closed again; 0 when
// none was given.
inline quint16 closedLocalPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
