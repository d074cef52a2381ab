#pragma once

// The interface the proxy library exports. The program loads the library by
// path, calls RegProxy for the proxy class and creates one tunnel object.

enum TarnixProxyType : int {
    TARNIX_SOCKS4 = 0,
    TARNIX_SOCKS5 = 1,
    TARNIX_HTTP = 2,
};

// Negative results of StartTunnel.
enum TarnixError : int {
    TARNIX_BAD_ARGUMENT = -1,
    TARNIX_PROXY_NOT_FOUND = -2,
    TARNIX_PROXY_UNREACHABLE = -3,
    TARNIX_NO_LOCAL_PORT = -4,
};

class TProxyTunnel {
public:
    // Listens on a free loopback port and carries every connection accepted
    // there through the proxy to the target. User and password are null when
    // the proxy needs none. Returns the local port, or a negative TarnixError.
    virtual int StartTunnel(const char* proxyHost, int proxyPort, const char* targetHost,
                            int targetPort, const char* userName, const char* password,
                            int proxyType) = 0;
    // Closes the local port and every connection carried; safe when none runs.
    virtual void StopTunnel() = 0;
    // Frees the object inside the library that made it.
    virtual void Release() = 0;

protected:
    ~TProxyTunnel() = default;
};

struct TProxyClass {
    TProxyTunnel* (*Create)();
};

using RegProxyFunc = const TProxyClass* (*)();

extern "C" {
__attribute__((visibility("default"))) const TProxyClass* RegProxy();
}
