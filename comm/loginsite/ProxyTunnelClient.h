#pragma once

#include <memory>

#include <QString>

#include "TProxyInfo.h"

class TProxyTunnel;

// The login dialog's use of the proxy library: loaded by its full path from the
// program folder, one tunnel object, started towards one login site.
class ProxyTunnelClient {
public:
    enum class LoadResult { Loaded, LibraryMissing, EntryMissing };

    ProxyTunnelClient();
    ~ProxyTunnelClient();
    ProxyTunnelClient(const ProxyTunnelClient&) = delete;
    ProxyTunnelClient& operator=(const ProxyTunnelClient&) = delete;

    // Frees any previous object and library, then loads anew.
    LoadResult load(const QString& libraryPath);
    // The local port of the tunnel, or a negative result of the library.
    int start(const TProxyInfo& proxy, const QString& targetHost, quint16 targetPort);
    void stop();
    bool running() const { return running_; }
    void unload();

    static QString defaultLibraryPath();

private:
    struct Library;
    std::unique_ptr<Library> library_;
    TProxyTunnel* tunnel_ = nullptr; // released through the library that made it
    bool running_ = false;
};
