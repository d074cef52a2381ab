#pragma once

#include <memory>

#include <openssl/ssl.h>

#include "Z4Transport.h"

struct Z4SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using Z4SslPtr = std::unique_ptr<SSL, Z4SslFree>;
using Z4SslCtxPtr = std::unique_ptr<SSL_CTX, Z4SslFree>;

// TLS over a non-blocking socket.
class Z4TlsTransport final : public Z4Transport {
public:
    Z4TlsTransport(Z4Fd fd, Z4SslPtr ssl);

    int fd() const override { return fd_.get(); }
    Io read(char* buffer, size_t capacity, size_t& got) override;
    Io write(const char* data, size_t size, size_t& put) override;
    bool wantsWrite() const override { return wantsWrite_; }

    // The TLS handshake within the deadline: 0, Z4_ERR_HANDSHAKE_TIMEOUT,
    // Z4_ERR_SERVER_NOT_TRUSTED (client: the server's certificate failed the
    // checks) or Z4_ERR_TLS_HANDSHAKE.
    int handshake(Z4Deadline deadline);
    SSL* ssl() const { return ssl_.get(); }

private:
    Io judge(int ret);

    Z4Fd fd_;
    Z4SslPtr ssl_;
    bool wantsWrite_ = false;
};
