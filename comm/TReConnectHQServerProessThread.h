#pragma once

#include <atomic>

#include "TRequestProessThread.h"

// The push-link reconnector's queue and its attempt count since the last success.
class TReConnectHQServerProessThread final : public TRequestProessThread {
public:
    ~TReConnectHQServerProessThread() override { stop(); }
    std::atomic<int> attempts{0};
};
