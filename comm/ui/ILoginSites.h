#pragma once

#include <string>
#include <vector>

#include "LoginSiteEntry.h"
#include "TProxyInfo.h"

// What the login dialog builds its login-site request from: the program's identity and
// the login sites and proxy of Client.ini. The window's login part (MainLoginHost)
// keeps them.
class ILoginSites {
public:
    virtual ~ILoginSites() = default;

    // Head of every login-site request, and the program's file version.
    virtual std::string ClientIdentifier() const = 0;
    virtual std::string ProgramVersion() const = 0;

    // The login sites in file order and the proxy settings, as last loaded.
    virtual const std::vector<LoginSiteEntry>& SiteList() const = 0;
    virtual void LoadSiteList() = 0;
    virtual const TProxyInfo& ProxyInfo() const = 0;
};
