#pragma once

#include <atomic>

#include "TRequestProessThread.h"

// The trade-link reconnector's queue and its attempt count since the last success.
class TReConnectTradeServerProessThread final : public TRequestProessThread {
public:
    ~TReConnectTradeServerProessThread() override { stop(); }
    std::atomic<int> attempts{0};
};
