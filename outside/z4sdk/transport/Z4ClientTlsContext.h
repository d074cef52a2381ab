#pragma once

#include <memory>
#include <string>

#include "Z4TlsTransport.h"

// The client end's TLS at the "ssl" safe level. The certificate file holds the
// client certificate with its private key, as PKCS#12 or as PEM (the key may be
// encrypted); the password opens it. CA certificates in the file are the ones
// the server's certificate must chain to; without any, the system's are used.
class Z4ClientTlsContext {
public:
    // 0, Z4_ERR_CERT_FILE or Z4_ERR_CERT_PASSWORD.
    static int create(const std::string& certFile, const std::string& password,
                      std::unique_ptr<Z4ClientTlsContext>& out);

    // Runs the TLS handshake on a connected socket, checking that the server's
    // certificate names host. 0 or a kit error code.
    int connect(Z4Fd fd, const std::string& host, Z4Deadline deadline,
                std::unique_ptr<Z4Transport>& out);

private:
    explicit Z4ClientTlsContext(Z4SslCtxPtr ctx) : ctx_(std::move(ctx)) {}
    Z4SslCtxPtr ctx_;
};
