#pragma once

#include <functional>
#include <string>

#include "TBaseProessThread.h"

// A worker that takes text requests ("ChangeLoginServer", "Trade", "NewHQ", ...) and
// carries them out one at a time, in queue order, on its own thread.
class TRequestProessThread : public TBaseProessThread {
public:
    // Any thread. The text is queued with its terminating NUL when `withNul` is set.
    bool AddRequest(const std::string& text, bool withNul);

protected:
    void ProcessHead(const TQueueNode& node) override;
    // Worker thread: the request's text up to its NUL.
    virtual void ProcessRequest(const std::string& request) = 0;
    // Window work on the UI thread, waited for; false when a stop came first.
    bool OnUiThread(const std::function<void()>& work) { return runOnUiThreadAndWait(work); }
};
