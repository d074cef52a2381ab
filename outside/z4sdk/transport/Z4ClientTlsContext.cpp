/*
 * Turns one credentials file into a client-side OpenSSL context and opens verified TLS links with
 * it. create reads the whole file, picks the PEM or PKCS#12 reader by content, and both readers
 * fill the same Credentials, from which the context gets its certificate, key and trusted CAs.
 * connect then makes a session per socket, binds it to the expected host before the handshake, and
 * hands out the transport only once that handshake succeeded.
 */
#include "Z4ClientTlsContext.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <arpa/inet.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include "Z4Errors.h"

namespace {

// One deleter overloaded for the OpenSSL types, so Owned works for each of them. The stack version
// frees the certificates as well as the stack.
struct OsslFree {
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
template <class T> using Owned = std::unique_ptr<T, OsslFree>;

struct Credentials {
    Owned<EVP_PKEY> key;
    Owned<X509> cert;
    Owned<STACK_OF(X509)> cas;
};

int clientPasswordCallback(char* buffer, int size, int, void* userdata) {
    const auto* password = static_cast<const std::string*>(userdata);
    const int n = static_cast<int>(password->size());
    if (n > size)
        return -1;
    std::memcpy(buffer, password->data(), static_cast<size_t>(n));
    return n;
}

int fromPkcs12(const std::string& bytes, const std::string& password, Credentials& out) {
    Owned<BIO> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    Owned<PKCS12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12)
        return Z4_ERR_CERT_FILE;
    // Checking the MAC first tells a wrong password from a damaged file: once it passes, a parse
    // failure is reported as a file error.
    if (!PKCS12_verify_mac(p12.get(), password.c_str(), static_cast<int>(password.size())))
        return Z4_ERR_CERT_PASSWORD;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* cas = nullptr;
    if (!PKCS12_parse(p12.get(), password.c_str(), &key, &cert, &cas))
        return Z4_ERR_CERT_FILE;
    // Ownership is taken before the check below, so a file with a key but no certificate still has
    // its parts freed.
    out.key.reset(key);
    out.cert.reset(cert);
    out.cas.reset(cas);
    return out.key && out.cert ? 0 : Z4_ERR_CERT_FILE;
}

// Reads the bytes twice, certificates first and then the key. Each PEM reader skips blocks of
// other kinds, so the key may stand before, between or after the certificates.
int fromPem(const std::string& bytes, const std::string& password, Credentials& out) {
    {
        Owned<BIO> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        out.cas.reset(sk_X509_new_null());
        while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            // The first certificate is the client's own and later ones become CAs: a file with
            // three gives one cert and two cas. The order in the file therefore matters.
            if (!out.cert)
                out.cert.reset(cert);
            else
                sk_X509_push(out.cas.get(), cert);
        }
    }
    // The marker also ends headers such as "BEGIN ENCRYPTED PRIVATE KEY-----". Testing for it
    // first keeps a missing key a file error, so a later failure to read the key can be reported
    // as a password error.
    if (!out.cert || bytes.find("PRIVATE KEY-----") == std::string::npos)
        return Z4_ERR_CERT_FILE;
    Owned<BIO> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    // The callback takes a non-const pointer, and a local copy can be wiped right after use.
    std::string pwd = password;
    out.key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, clientPasswordCallback, &pwd));
    OPENSSL_cleanse(pwd.data(), pwd.size());
    return out.key ? 0 : Z4_ERR_CERT_PASSWORD;
}

} // namespace

int Z4ClientTlsContext::create(const std::string& certFile, const std::string& password,
                               std::unique_ptr<Z4ClientTlsContext>& out) {
    std::ifstream file(certFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here.
    if (!file.good() && !file.eof())
        return Z4_ERR_CERT_FILE;
    if (bytes.empty())
        return Z4_ERR_CERT_FILE;
    Credentials credentials;
    const bool pem = bytes.find("-----BEGIN") != std::string::npos;
    int rc = pem ? fromPem(bytes, password, credentials) : fromPkcs12(bytes, password, credentials);
    // Even a good PEM file leaves an entry in the error queue, because the certificate loop ends
    // on a failed read. Stale entries would confuse later SSL_get_error calls on this thread.
    ERR_clear_error();
    if (rc != 0)
        return rc;

    Z4SslCtxPtr ctx(SSL_CTX_new(TLS_client_method()));
    if (!ctx)
        return Z4_ERR_TLS_HANDSHAKE;
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    if (SSL_CTX_use_certificate(ctx.get(), credentials.cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ctx.get(), credentials.key.get()) != 1 ||
        SSL_CTX_check_private_key(ctx.get()) != 1) {
        ERR_clear_error();
        return Z4_ERR_CERT_FILE;
    }
    // CAs from the file replace the system's, they do not add to them. The store takes its own
    // references, so credentials can still free its stack on return.
    const int caCount = credentials.cas ? sk_X509_num(credentials.cas.get()) : 0;
    if (caCount > 0) {
        X509_STORE* store = SSL_CTX_get_cert_store(ctx.get());
        for (int i = 0; i < caCount; ++i)
            X509_STORE_add_cert(store, sk_X509_value(credentials.cas.get(), i));
    } else {
        SSL_CTX_set_default_verify_paths(ctx.get());
    }
    // On a client this mode makes the handshake fail when the server's chain does not verify.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    ERR_clear_error();
    out.reset(new Z4ClientTlsContext(std::move(ctx)));
    return 0;
}

int Z4ClientTlsContext::connect(Z4Fd fd, const std::string& host, Z4Deadline deadline,
                                std::unique_ptr<Z4Transport>& out) {
    Z4SslPtr ssl(SSL_new(ctx_.get()));
    if (!ssl)
        return Z4_ERR_TLS_HANDSHAKE;
    SSL_set_connect_state(ssl.get());
    // Sixteen bytes hold either address form; the result only answers whether host is a literal
    // address.
    unsigned char address[16];
    const bool isAddress = inet_pton(AF_INET, host.c_str(), address) == 1 ||
                           inet_pton(AF_INET6, host.c_str(), address) == 1;
    if (isAddress) {
        // An address is matched against the certificate's IP entries. No server name is sent,
        // since that TLS extension carries DNS names only.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), host.c_str());
    } else {
        // The first call tells the server which name is wanted, the second makes verification
        // demand that name. Both must come before the handshake.
        SSL_set_tlsext_host_name(ssl.get(), host.c_str());
        SSL_set1_host(ssl.get(), host.c_str());
    }
    auto transport = std::make_unique<Z4TlsTransport>(std::move(fd), std::move(ssl));
    const int rc = transport->handshake(deadline);
    if (rc != 0)
        return rc;
    out = std::move(transport);
    return 0;
}
