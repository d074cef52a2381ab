#pragma once

#include <QString>

#include "ServerLogSite.h"

// What a server switch needs of the main window besides its links and servers: who
// asks the login site, and the window's marks of the site it switched to. SiteIdentity
// on the switcher's thread; the rest on the UI thread while the switcher waits.
class IServerSwitchHost {
public:
    virtual ~IServerSwitchHost() = default;

    // Who asks the login site: client identifier, trimmed fund account, program version.
    virtual ServerLogIdentity SiteIdentity() const = 0;
    virtual void ClearPushLinkFlag() = 0;
    virtual void StartReconnectTimer() = 0;
    virtual void SetSiteCaption(const QString& siteName) = 0;
    // Client.ini [LoginServer] index and AutoIndex.
    virtual void WriteLoginServerIndex(int siteIndex) = 0;
};
