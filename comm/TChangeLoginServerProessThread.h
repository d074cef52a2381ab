#pragma once

#include "TRequestProessThread.h"

// The server switcher's queue.
class TChangeLoginServerProessThread final : public TRequestProessThread {
public:
    ~TChangeLoginServerProessThread() override { stop(); }
};
