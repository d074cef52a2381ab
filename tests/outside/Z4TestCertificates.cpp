/*
 * Builds two certificate authorities and the server and client certificates issued by them, and
 * writes them out as PEM and PKCS#12. make() does the work in order of dependence: each authority
 * has its key and certificate before anything is signed with it. shared() runs it once, on first
 * use, and deletes the folder at program end, so all callers read the same files and must not
 * change them.
 */
#include "Z4TestCertificates.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

namespace {

// One deleter for the OpenSSL types used here. For a stack it frees the list alone and not the
// certificates in it, which suits writeP12, where the list merely borrows its entry.
struct OsslFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
    void operator()(STACK_OF(X509) * p) const { sk_X509_free(p); }
};
template <class T> using Owned = std::unique_ptr<T, OsslFree>;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File openFile(const std::string& path) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        throw std::runtime_error("cannot write " + path);
    return f;
}

Owned<EVP_PKEY> newKey() {
    return Owned<EVP_PKEY>(EVP_EC_gen("P-256"));
}

// The context tells OpenSSL which certificates are subject and issuer, and set_ctx_nodb says there
// is no configuration database behind the value. X509_add_ext stores a copy, so the extension is
// freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer and issuerKey make the certificate self-signed. key is the subject's own key;
// altName may be null, which leaves that extension out.
Owned<X509> newCert(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                    bool ca, const char* altName, long serial) {
    Owned<X509> cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until a day from now, so a slightly differing clock does not make it
    // invalid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Velontra Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    // The subject must be complete by now: for a self-signed certificate the issuer name is copied
    // from that same subject.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (ca) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
    }
    if (altName)
        addExtension(cert.get(), signer, NID_subject_alt_name, altName);
    // Signing comes last because the signature covers all fields and extensions; a change after it
    // would make the certificate invalid.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

void writeCert(FILE* f, X509* cert) {
    PEM_write_X509(f, cert);
}

// The key is encrypted with AES-256 under the password, so a reader must supply the same one.
void writeKey(FILE* f, EVP_PKEY* key, const std::string& password) {
    PEM_write_PrivateKey(f, key, EVP_aes_256_cbc(),
                         reinterpret_cast<const unsigned char*>(password.data()),
                         static_cast<int>(password.size()), nullptr, nullptr);
}

void writeP12(const std::string& path, EVP_PKEY* key, X509* cert, X509* ca,
              const std::string& password) {
    Owned<STACK_OF(X509)> cas(sk_X509_new_null());
    // The push takes no reference, so ca must outlive the list; the caller keeps it.
    sk_X509_push(cas.get(), ca);
    Owned<PKCS12> p12(PKCS12_create(password.c_str(), "client", key, cert, cas.get(),
                                    NID_aes_256_cbc, NID_aes_256_cbc, 0, 0, 0));
    // Checked before the file is opened, so a failed build leaves no empty file behind.
    if (!p12)
        throw std::runtime_error("PKCS12_create failed");
    File f = openFile(path);
    i2d_PKCS12_fp(f.get(), p12.get());
}

Z4TestCertificates make() {
    Z4TestCertificates c;
    char pattern[] = "/tmp/z4certsXXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    c.folder = pattern;
    c.caFile = c.folder + "/ca.pem";
    c.serverCertFile = c.folder + "/server.pem";
    c.serverKeyFile = c.folder + "/server.key";
    c.clientP12File = c.folder + "/client.p12";
    c.clientPemFile = c.folder + "/client.pem";
    c.clientWithOtherCaFile = c.folder + "/client-other-ca.p12";
    c.clientFromOtherCaFile = c.folder + "/client-from-other-ca.p12";

    auto caKey = newKey();
    auto ca = newCert("Velontra Test CA", caKey.get(), nullptr, nullptr, true, nullptr, 1);
    auto otherCaKey = newKey();
    auto otherCa = newCert("Other CA", otherCaKey.get(), nullptr, nullptr, true, nullptr, 2);
    auto serverKey = newKey();
    auto server =
        newCert("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), false, "IP:127.0.0.1", 3);
    auto clientKey = newKey();
    auto client = newCert("10001", clientKey.get(), ca.get(), caKey.get(), false, nullptr, 4);

    // The temporary File lives until the end of the full statement, so it is closed, and its data
    // flushed, right after the write.
    writeCert(openFile(c.caFile).get(), ca.get());
    writeCert(openFile(c.serverCertFile).get(), server.get());
    writeKey(openFile(c.serverKeyFile).get(), serverKey.get(), c.serverKeyPassword);
    writeP12(c.clientP12File, clientKey.get(), client.get(), ca.get(), c.clientPassword);
    // The same key and certificate as in the first file, which the main CA vouches for, but packed
    // with the other CA.
    writeP12(c.clientWithOtherCaFile, clientKey.get(), client.get(), otherCa.get(),
             c.clientPassword);
    auto strangerKey = newKey();
    auto stranger =
        newCert("10002", strangerKey.get(), otherCa.get(), otherCaKey.get(), false, nullptr, 5);
    // The reverse case: the certificate comes from the other CA while the file carries the main
    // one, so a server that trusts the main CA has no reason to accept this client.
    writeP12(c.clientFromOtherCaFile, strangerKey.get(), stranger.get(), ca.get(),
             c.clientPassword);
    {
        // One open file takes all three parts, since opening it again with "wb" would wipe what
        // was written before.
        File f = openFile(c.clientPemFile);
        writeCert(f.get(), client.get());
        writeCert(f.get(), ca.get());
        writeKey(f.get(), clientKey.get(), c.clientPassword);
    }
    return c;
}

} // namespace

const Z4TestCertificates& Z4TestCertificates::shared() {
    // A local static is initialised once even when several threads arrive together. If make()
    // throws, the next call tries again.
    static const struct Holder {
        Z4TestCertificates certificates = make();
        ~Holder() { std::filesystem::remove_all(certificates.folder); }
    } holder;
    return holder.certificates;
}
