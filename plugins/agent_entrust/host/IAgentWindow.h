#pragma once

#include <cstdint>

class TRCThreadManager;

// What the library hands on to the one agent window: the trade link's state, the host's
// commands and, for the answers, returns and quotes, the window's workers. The window
// implements it; the exports create it and end it through here.
class IAgentWindow {
public:
    virtual ~IAgentWindow() = default;

    // Any thread.
    virtual void SetTradeLinkDown(bool down) = 0;
    // UI thread.
    virtual void HostCommand(const void* data, std::intptr_t length, int code,
                             std::intptr_t flag) = 0;
    // Null before the window's set-up and after its end.
    virtual TRCThreadManager* Threads() const = 0;
    // Push subscriptions restored, workers stopped, model freed. Once.
    virtual void FreePlugin() = 0;
};
