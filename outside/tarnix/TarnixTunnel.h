/*
 * Declares the descriptor owner and the tunnel that uses it for its listener and wake pipe.
 * StartTunnel fills the address and request before any thread runs, and the threads then only read
 * them, which is why only the session list has a lock. StopTunnel must have joined all threads
 * before these members change or go.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <netinet/in.h>

#include "ProxyHandshake.h"
#include "TarnixProxy.h"

// A socket or pipe end, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    // Gives up ownership: the caller must close the result, and this object is left empty at -1.
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held so far, if there is one, then takes over `fd`.
    void reset(int fd = -1);
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Not copyable, because the running threads hold a pointer to this very object.
class TarnixTunnel final : public TProxyTunnel {
public:
    TarnixTunnel() = default;
    ~TarnixTunnel();
    TarnixTunnel(const TarnixTunnel&) = delete;
    TarnixTunnel& operator=(const TarnixTunnel&) = delete;

    int StartTunnel(const char* proxyHost, int proxyPort, const char* targetHost, int targetPort,
                    const char* userName, const char* password, int proxyType) override;
    void StopTunnel() override;
    void Release() override;

private:
    void acceptLoop();
    void carry(UniqueFd client);
    UniqueFd connectProxy(int timeoutMs) const;

    sockaddr_in proxyAddress_{};
    ProxyRequest request_;
    UniqueFd listener_;
    // Every poll also watches this pipe; one byte written on stop wakes them all.
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::thread acceptThread_;
    std::mutex sessionsLock_;
    std::vector<std::thread> sessions_; // guarded by sessionsLock_
};
