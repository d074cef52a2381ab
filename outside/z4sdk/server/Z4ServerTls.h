#pragma once

#include <string>

// TLS of the server end: its certificate and key (PEM), and the CA certificates
// (PEM) that client certificates must chain to.
struct Z4ServerTls {
    std::string certFile;
    std::string keyFile;
    std::string keyPassword;
    std::string clientCaFile;
    bool requireClientCert = true;
};
