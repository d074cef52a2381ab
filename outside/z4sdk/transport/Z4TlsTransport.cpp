/*
 * Drives a TLS session over a non-blocking descriptor that it owns. Reads and writes turn
 * OpenSSL's results into Io values through judge, which also records the readiness a stalled call
 * needs, so that callers can poll for it and repeat. The handshake does its own polling.
 */
#include "Z4TlsTransport.h"

#include <poll.h>

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include "Z4Errors.h"

// ssl_ is declared after fd_, so the session is freed while its descriptor still exists.
Z4TlsTransport::Z4TlsTransport(Z4Fd fd, Z4SslPtr ssl) : fd_(std::move(fd)), ssl_(std::move(ssl)) {
    SSL_set_fd(ssl_.get(), fd_.get());
    // The channel's write buffer may move between a retried write and the next.
    SSL_set_mode(ssl_.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

Z4Transport::Io Z4TlsTransport::judge(int ret) {
    const int error = SSL_get_error(ssl_.get(), ret);
    // SSL_get_error also looks at the thread's error queue: leftovers could make a later call seem
    // failed.
    ERR_clear_error();
    switch (error) {
    case SSL_ERROR_WANT_READ:
        wantsWrite_ = false;
        return Io::WouldBlock;
    case SSL_ERROR_WANT_WRITE:
        // A read may need this as well, when TLS has records of its own to send.
        wantsWrite_ = true;
        return Io::WouldBlock;
    case SSL_ERROR_ZERO_RETURN:
        return Io::Closed;
    default:
        return Io::Failed;
    }
}

Z4Transport::Io Z4TlsTransport::read(char* buffer, size_t capacity, size_t& got) {
    const int ret = SSL_read_ex(ssl_.get(), buffer, capacity, &got);
    if (ret == 1) {
        wantsWrite_ = false;
        return Io::Done;
    }
    return judge(ret);
}

Z4Transport::Io Z4TlsTransport::write(const char* data, size_t size, size_t& put) {
    const int ret = SSL_write_ex(ssl_.get(), data, size, &put);
    if (ret == 1) {
        wantsWrite_ = false;
        return Io::Done;
    }
    return judge(ret);
}

int Z4TlsTransport::handshake(Z4Deadline deadline) {
    for (;;) {
        const int ret = SSL_do_handshake(ssl_.get());
        if (ret == 1)
            return 0;
        const int error = SSL_get_error(ssl_.get(), ret);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            if (!z4WaitFd(fd_.get(), error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
                return Z4_ERR_HANDSHAKE_TIMEOUT;
            continue;
        }
        ERR_clear_error();
        // The verify result outlives the failed handshake and tells a rejected certificate from
        // other failures.
        if (!SSL_is_server(ssl_.get()) && SSL_get_verify_result(ssl_.get()) != X509_V_OK)
            return Z4_ERR_SERVER_NOT_TRUSTED;
        return Z4_ERR_TLS_HANDSHAKE;
    }
}
