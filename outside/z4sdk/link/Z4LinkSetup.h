#pragma once

#include <memory>

#include "Z4LinkSettings.h"
#include "Z4Socket.h"
#include "Z4Transport.h"

// Client side of a new link to one of the configured servers up to the kit's
// handshake: TCP, directly or through the configured proxy, then TLS at the
// "ssl" safe level. 0 or a kit error code.
int z4OpenTransport(const Z4LinkSettings& settings, const Z4ServerAddress& server,
                    Z4Deadline deadline, std::unique_ptr<Z4Transport>& transport);
