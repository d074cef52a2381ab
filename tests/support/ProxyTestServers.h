#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <sys/types.h>

#include <QTemporaryDir>

// A free loopback port at the moment of asking.
int freeLoopbackPort();
// A blocking connect to 127.0.0.1:port; -1 when refused.
int connectLoopback(int port);
bool waitForPort(int port, int timeoutMs);

// A real proxy server from the system's packages, run for one test. It is
// spawned without a fork of the test program (which the thread sanitizer does
// not survive) and writes into its own folder, so that a proxy left behind by a
// test that died never holds the test's output open.
class ProxyServerProcess {
public:
    enum class Kind { Dante, TinyProxy };
    // Empty user and password: no authentication.
    ProxyServerProcess(Kind kind, const std::string& user = {}, const std::string& password = {});
    ~ProxyServerProcess();
    ProxyServerProcess(const ProxyServerProcess&) = delete;
    ProxyServerProcess& operator=(const ProxyServerProcess&) = delete;
    // Empty when the program is not installed.
    static std::string binary(Kind kind);
    bool running() const { return running_; }
    int port() const { return port_; }

private:
    QTemporaryDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool running_ = false;
};

// Answers each connection with "echo:" and every byte it receives, until the
// client ends; the target behind the proxy.
class EchoServer {
public:
    EchoServer();
    ~EchoServer();
    int port() const { return port_; }

private:
    void run();
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
