#pragma once

#include "ILinkRestoreHost.h"
#include "ILinkServers.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "IServerSwitchHost.h"

// What the thread manager hands the switcher and the reconnectors, one pointer per
// role; each worker takes only the roles it calls.
struct ReconnectRoles {
    IReconnectLinks* links = nullptr;
    IReconnectReport* report = nullptr;
    ILinkServers* servers = nullptr;
    IServerSwitchHost* switchHost = nullptr;
    ILinkRestoreHost* restore = nullptr;

    // Every role played by one object.
    template <typename Host> static ReconnectRoles Of(Host& host) {
        return {&host, &host, &host, &host, &host};
    }
};
