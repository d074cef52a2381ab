#pragma once

#include "Z4LinkSettings.h"
#include "Z4Socket.h"

// Asks the proxy on a connected socket for a tunnel to the server:
// SOCKS4, SOCKS5 (user name and password when configured) or HTTP CONNECT
// (basic authentication when configured). 0 or a kit error code.
int z4ProxyTunnel(int fd, const Z4LinkSettings& settings, const Z4ServerAddress& server,
                  Z4Deadline deadline);
