#pragma once

#include <QString>

#include "LinkEndpoint.h"

// The servers of the main window's links, which the switcher moves: each link's server
// and how a link to it is configured. UI thread only, while the worker waits.
class ILinkServers {
public:
    struct Server {
        QString name;
        QString address;
        int port = 0;
    };

    virtual ~ILinkServers() = default;

    virtual Server CurrentServer(int link) const = 0; // address trimmed
    // The main window's server of that link (name, address, port) becomes `server`.
    virtual void SetServer(int link, const Server& server) = 0;
    // The link configuration as the main window's operator record and proxy settings give it.
    virtual LinkEndpoint Endpoint(int link) const = 0;
    virtual LinkProxy ProxySettings() const = 0;
};
