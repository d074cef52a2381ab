/*
 * Opens the TCP connection for a link and hands it to a plain transport; on failure the caller's
 * transport keeps what it held.
 */
#include "Z4LinkSetup.h"

#include "Z4Errors.h"
#include "Z4PlainTransport.h"

int z4OpenTransport(const Z4LinkSettings& settings, Z4Deadline deadline, std::unique_ptr<Z4Transport>& transport) {
    if (!settings.serversValid)
        return Z4_ERR_NOT_CONFIGURED;
    Z4Fd fd;
    const int rc = z4ConnectTcp(settings.host, settings.port, deadline, fd);
    if (rc != 0)
        return rc;
    transport = std::make_unique<Z4PlainTransport>(std::move(fd));
    return 0;
}
