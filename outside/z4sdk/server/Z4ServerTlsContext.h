#pragma once

#include <memory>
#include <string>

#include "Z4Server.h"
#include "Z4Socket.h"
#include "Z4TlsTransport.h"

// The server end's TLS: certificate, key and the CAs of client certificates.
class Z4ServerTlsContext {
public:
    // 0, Z4_ERR_CERT_FILE or Z4_ERR_CERT_PASSWORD.
    static int create(const Z4ServerTls& settings, std::unique_ptr<Z4ServerTlsContext>& out);

    std::unique_ptr<Z4Transport> wrap(Z4Fd fd);
    // Runs the TLS handshake of a wrapped transport; the client certificate's
    // subject goes to subject.
    int accept(Z4Transport& transport, Z4Deadline deadline, std::string& subject);

private:
    explicit Z4ServerTlsContext(Z4SslCtxPtr ctx) : ctx_(std::move(ctx)) {}
    Z4SslCtxPtr ctx_;
};
