#pragma once

#include <string>

// What the proxy is asked to connect to, and with which credentials.
struct ProxyRequest {
    int type = 0; // TarnixProxyType
    std::string targetHost;
    int targetPort = 0;
    bool withCredentials = false;
    std::string userName;
    std::string password;
};

// Runs the proxy's opening conversation on a connected socket; true once the
// proxy has connected the target and the socket carries its bytes. Every read
// waits at most `timeoutMs`.
bool proxyHandshake(int socket, const ProxyRequest& request, int timeoutMs);
