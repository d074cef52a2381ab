/*
 * Opens the transport for a new link in stages: TLS context if needed, TCP connection, proxy
 * tunnel if configured, then TLS over the socket. The stages that use the network share one
 * deadline, and the first stage to fail ends the attempt with an error code.
 */
#include "Z4LinkSetup.h"

#include "Z4ClientTlsContext.h"
#include "Z4Errors.h"
#include "Z4PlainTransport.h"
#include "Z4ProxyTunnel.h"

int z4OpenTransport(const Z4LinkSettings& settings, const Z4ServerAddress& server,
                    Z4Deadline deadline, std::unique_ptr<Z4Transport>& transport) {
    // The certificate is opened first: a wrong file or password is reported as such, not as a
    // network fault.
    std::unique_ptr<Z4ClientTlsContext> tls;
    if (settings.usesTls()) {
        const int rc = Z4ClientTlsContext::create(settings.certFile, settings.certPassword, tls);
        if (rc != 0)
            return rc;
    }
    Z4Fd fd;
    const bool proxied = settings.proxyType != Z4ProxyType::None;
    if (proxied) {
        if (settings.proxyHost.empty() || settings.proxyPort == 0)
            return Z4_ERR_NOT_CONFIGURED;
        const int rc = z4ConnectTcp(settings.proxyHost, settings.proxyPort, deadline, fd);
        // A timeout keeps its own code; other failures here concern the proxy, not the server, and
        // are reported that way.
        if (rc == Z4_ERR_CONNECT_TIMEOUT)
            return rc;
        if (rc != 0)
            return Z4_ERR_PROXY_UNREACHABLE;
        const int tunnel = z4ProxyTunnel(fd.get(), settings, server, deadline);
        if (tunnel != 0)
            return tunnel;
    } else {
        const int rc = z4ConnectTcp(server.host, server.port, deadline, fd);
        if (rc != 0)
            return rc;
    }
    // TLS is given the server's host even behind a proxy, since the tunnel ends at the server.
    if (tls)
        return tls->connect(std::move(fd), server.host, deadline, transport);
    transport = std::make_unique<Z4PlainTransport>(std::move(fd));
    return 0;
}
