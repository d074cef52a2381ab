/*
 * Masks SIGPIPE on the constructing thread, then drains and unmasks it on destruction, which must
 * happen on that same thread.
 */
#include "Z4SigpipeGuard.h"

#include <csignal>

#include <pthread.h>
#include <signal.h>

Z4SigpipeGuard::Z4SigpipeGuard() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    wasBlocked_ = sigismember(&old, SIGPIPE) == 1;
}

Z4SigpipeGuard::~Z4SigpipeGuard() {
    if (wasBlocked_)
        return;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // A signal already pending before the guard existed is not ours to swallow.
    if (!wasPending_) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) > 0) {
        }
    }
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}
