#pragma once

// Keeps SIGPIPE from killing the process while this thread writes to a socket
// whose peer went (TLS writes cannot ask the kernel to hold it back): blocks it
// for the guard's life and takes away any that came meanwhile.
class Z4SigpipeGuard {
public:
    Z4SigpipeGuard();
    ~Z4SigpipeGuard();
    Z4SigpipeGuard(const Z4SigpipeGuard&) = delete;
    Z4SigpipeGuard& operator=(const Z4SigpipeGuard&) = delete;

private:
    bool wasPending_ = false;
    bool wasBlocked_ = false;
};
