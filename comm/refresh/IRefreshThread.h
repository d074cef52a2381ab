#pragma once

// A refresh thread that coalesces refresh requests (positions and funds, or orders).
class IRefreshThread {
public:
    virtual ~IRefreshThread() = default;
    // Resumes the thread, tells it to stop and waits for it.
    virtual void Stop() = 0;
};
