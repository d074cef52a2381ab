#pragma once

#include <cstdint>
#include <string>

#include <QtGlobal>

// What the agent window and its pages ask of the host beyond its records: its callback,
// the order-channel text and the addresses of its two shortcut lists (message 9999). The
// library implements it; each page is handed it when the window builds the page.
class IAgentHost {
public:
    // UI thread. Nothing happens before the host registered its callback.
    virtual void Send(const void* data, std::intptr_t length, int code, int flag) const = 0;
    virtual std::string Channel() const = 0;
    virtual void SetShortcutLists(qintptr contracts, qintptr quickModes) = 0;
    virtual qintptr ShortcutContracts() const = 0;
    virtual qintptr QuickModes() const = 0;

protected:
    ~IAgentHost() = default;
};
