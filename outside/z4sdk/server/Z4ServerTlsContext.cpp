/*
 * Builds a server-side OpenSSL context from the certificate, key and client CA settings, and then
 * serves each link from it. create loads and checks the files once and fills out only when all of
 * them passed. wrap ties a socket to a TLS session without any exchange; accept must follow,
 * running the handshake on that same transport and reporting the client's subject.
 */
#include "Z4ServerTlsContext.h"

#include <cstring>

#include <openssl/err.h>
#include <openssl/x509.h>

#include "Z4Errors.h"

namespace {

int passwordCallback(char* buffer, int size, int, void* userdata) {
    const auto* password = static_cast<const std::string*>(userdata);
    const int n = static_cast<int>(password->size());
    // A password longer than OpenSSL's buffer is an error, not cut short. The returned length
    // delimits it, so no terminator is copied.
    if (n > size)
        return -1;
    std::memcpy(buffer, password->data(), static_cast<size_t>(n));
    return n;
}

} // namespace

int Z4ServerTlsContext::create(const Z4ServerTls& settings,
                               std::unique_ptr<Z4ServerTlsContext>& out) {
    Z4SslCtxPtr ctx(SSL_CTX_new(TLS_server_method()));
    if (!ctx)
        return Z4_ERR_TLS_HANDSHAKE;
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    std::string password = settings.keyPassword;
    SSL_CTX_set_default_passwd_cb(ctx.get(), passwordCallback);
    SSL_CTX_set_default_passwd_cb_userdata(ctx.get(), &password);
    int rc = 0;
    if (SSL_CTX_use_certificate_chain_file(ctx.get(), settings.certFile.c_str()) != 1)
        rc = Z4_ERR_CERT_FILE;
    else if (SSL_CTX_use_PrivateKey_file(ctx.get(), settings.keyFile.c_str(), SSL_FILETYPE_PEM) !=
             1)
        rc = Z4_ERR_CERT_PASSWORD;
    else if (SSL_CTX_check_private_key(ctx.get()) != 1)
        rc = Z4_ERR_CERT_FILE;
    // The callback reads the local copy through this pointer, so the context must forget it before
    // the copy is wiped and goes out of scope.
    SSL_CTX_set_default_passwd_cb_userdata(ctx.get(), nullptr);
    OPENSSL_cleanse(password.data(), password.size());
    if (rc == 0 && !settings.clientCaFile.empty()) {
        if (SSL_CTX_load_verify_locations(ctx.get(), settings.clientCaFile.c_str(), nullptr) != 1) {
            rc = Z4_ERR_CERT_FILE;
        } else {
            // These names only tell clients which issuers are accepted; verification uses the
            // store loaded above. The context takes ownership of the list.
            SSL_CTX_set_client_CA_list(ctx.get(),
                                       SSL_load_client_CA_file(settings.clientCaFile.c_str()));
            // With requireClientCert off a client may come without a certificate, but one it does
            // send must still chain to the CA file.
            SSL_CTX_set_verify(
                ctx.get(),
                SSL_VERIFY_PEER |
                    (settings.requireClientCert ? SSL_VERIFY_FAIL_IF_NO_PEER_CERT : 0),
                nullptr);
        }
    }
    ERR_clear_error();
    if (rc != 0)
        return rc;
    out.reset(new Z4ServerTlsContext(std::move(ctx)));
    return 0;
}

std::unique_ptr<Z4Transport> Z4ServerTlsContext::wrap(Z4Fd fd) {
    Z4SslPtr ssl(SSL_new(ctx_.get()));
    if (!ssl)
        return nullptr;
    // Sets the server role only; no bytes move until accept.
    SSL_set_accept_state(ssl.get());
    return std::make_unique<Z4TlsTransport>(std::move(fd), std::move(ssl));
}

int Z4ServerTlsContext::accept(Z4Transport& transport, Z4Deadline deadline, std::string& subject) {
    auto* tls = dynamic_cast<Z4TlsTransport*>(&transport);
    if (!tls)
        return Z4_ERR_TLS_HANDSHAKE;
    const int rc = tls->handshake(deadline);
    if (rc != 0)
        return rc;
    // Without a client certificate subject keeps the caller's value. The call returns a counted
    // reference, hence the X509_free; a subject over 255 characters is cut to fit name.
    if (X509* peer = SSL_get1_peer_certificate(tls->ssl())) {
        char name[256];
        X509_NAME_oneline(X509_get_subject_name(peer), name, sizeof name);
        subject = name;
        X509_free(peer);
    }
    return 0;
}
