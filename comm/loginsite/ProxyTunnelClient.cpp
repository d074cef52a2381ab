/*
 * Loads the proxy library at run time, has it create one tunnel object and drives that object's
 * start and stop. load() must succeed before start() can do anything, and tunnel_ is set only
 * while library_ keeps the code behind it mapped. Every teardown therefore runs in one order: stop
 * the tunnel, release the object, close the library.
 */
#include "ProxyTunnelClient.h"

#include <dlfcn.h>

#include <QFile>

#include "AppPaths.h"
#include "TarnixProxy.h"

// Ties dlclose to a unique_ptr, so the failed returns in load() close the library by themselves.
struct ProxyTunnelClient::Library {
    explicit Library(void* handle) : handle(handle) {}
    ~Library() { ::dlclose(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    void* handle;
};

ProxyTunnelClient::ProxyTunnelClient() = default;

ProxyTunnelClient::~ProxyTunnelClient() {
    unload();
}

QString ProxyTunnelClient::defaultLibraryPath() {
    return AppPaths::inProgramFolder(QStringLiteral("Tarnix.so"));
}

ProxyTunnelClient::LoadResult ProxyTunnelClient::load(const QString& libraryPath) {
    unload();
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols from serving others loaded afterwards.
    void* handle = ::dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return LoadResult::LibraryMissing;
    auto library = std::make_unique<Library>(handle);
    auto regProxy = reinterpret_cast<RegProxyFunc>(::dlsym(handle, "RegProxy"));
    if (!regProxy)
        return LoadResult::EntryMissing;
    const TProxyClass* proxyClass = regProxy();
    if (!proxyClass || !proxyClass->Create)
        return LoadResult::EntryMissing;
    tunnel_ = proxyClass->Create();
    if (!tunnel_)
        return LoadResult::EntryMissing;
    // Kept only once the object exists; until then the local owner would close the library on
    // return.
    library_ = std::move(library);
    return LoadResult::Loaded;
}

int ProxyTunnelClient::start(const TProxyInfo& proxy, const QString& targetHost,
                             quint16 targetPort) {
    if (!tunnel_)
        return TARNIX_BAD_ARGUMENT;
    stop();
    const QByteArray proxyHost = proxy.address.trimmed().toUtf8();
    const QByteArray target = targetHost.trimmed().toUtf8();
    // Credentials go only when at least one of them is given.
    const bool credentials =
        !proxy.userName.trimmed().isEmpty() || !proxy.password.trimmed().isEmpty();
    // These arrays are named locals because StartTunnel gets bare pointers into them, which must
    // stay valid during the call.
    const QByteArray user = proxy.userName.toUtf8();
    const QByteArray password = proxy.password.toUtf8();
    const int result =
        tunnel_->StartTunnel(proxyHost.constData(), proxy.port, target.constData(), targetPort,
                             credentials ? user.constData() : nullptr,
                             credentials ? password.constData() : nullptr, proxy.type);
    // Only a positive result is a port; zero and negative results leave the client not running.
    running_ = result > 0;
    return result;
}

void ProxyTunnelClient::stop() {
    if (tunnel_)
        tunnel_->StopTunnel();
    running_ = false;
}

// Release() is code inside the library, so the library must be closed last. Without a tunnel this
// does nothing harmful and may be repeated.
void ProxyTunnelClient::unload() {
    stop();
    if (tunnel_)
        tunnel_->Release();
    tunnel_ = nullptr;
    library_.reset();
}
