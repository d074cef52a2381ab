#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

// A real proxy program from the system, started for one test on a free
// loopback port and stopped with it.
class ProxyProcess {
public:
    enum class Kind { Dante, Tinyproxy };

    // Whether the program is installed; tests skip without it.
    static bool available(Kind kind);
    ProxyProcess(Kind kind, const std::string& user, const std::string& password);
    ~ProxyProcess();
    ProxyProcess(const ProxyProcess&) = delete;
    ProxyProcess& operator=(const ProxyProcess&) = delete;

    // Whether it listens; the port is then port().
    bool running() const { return running_; }
    uint16_t port() const { return port_; }

private:
    std::string folder_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    bool running_ = false;
};
