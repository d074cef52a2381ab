#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "TBaseProessThread.h"

// A worker that takes text requests ("ChangeLoginServer", "Trade", "NewHQ", ...) and
// runs them on its own thread through the handler the server switch installs. Until
// a handler is installed the requests are dropped.
class TRequestProessThread : public TBaseProessThread {
public:
    using Handler = std::function<void(const std::string& request)>;

    ~TRequestProessThread() override;

    void SetHandler(Handler handler);
    bool AddRequest(const std::string& request);

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    std::mutex handlerLock_; // guards handler_
    Handler handler_;
};
