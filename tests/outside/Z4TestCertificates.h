#pragma once

#include <string>

// Throwaway certificates for TLS tests, written to a fresh temporary folder:
// a CA, a server certificate for 127.0.0.1 signed by it, a client certificate
// signed by it (as PKCS#12 and as PEM with an encrypted key, both carrying the
// CA), a client file that trusts a different CA only, and a client
// certificate issued by that different CA.
struct Z4TestCertificates {
    std::string folder;
    std::string caFile;
    std::string serverCertFile;
    std::string serverKeyFile;
    std::string serverKeyPassword = "server-key-pass";
    std::string clientP12File;
    std::string clientPemFile;
    std::string clientWithOtherCaFile;
    std::string clientFromOtherCaFile;
    std::string clientPassword = "cert-pass-7";

    static const Z4TestCertificates& shared();
};
