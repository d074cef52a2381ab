/*
 * Supplies a server TLS context that offers no TLS: create and accept report Z4_ERR_TLS_HANDSHAKE,
 * and wrap returns a null transport.
 */
#include "Z4ServerTlsContext.h"

#include "Z4Errors.h"

struct Z4ServerTlsContext::Ssl {};

Z4ServerTlsContext::~Z4ServerTlsContext() = default;

int Z4ServerTlsContext::create(const Z4ServerTls&, std::unique_ptr<Z4ServerTlsContext>&) {
    return Z4_ERR_TLS_HANDSHAKE;
}

std::unique_ptr<Z4Transport> Z4ServerTlsContext::wrap(Z4Fd) { return nullptr; }

int Z4ServerTlsContext::accept(Z4Transport&, Z4Deadline, std::string&) { return Z4_ERR_TLS_HANDSHAKE; }
