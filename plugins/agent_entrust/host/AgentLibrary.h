#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include <QtGlobal>

#include "IAgentHost.h"
#include "IAgentWindow.h"

// The library-wide state of the agent plug-in: the host's callback, the order-channel
// text, the host's two shortcut-list variables and the one window. The host reaches it
// through the exports on its UI thread and, for answers, returns and quotes, on its
// middleware thread: those calls only queue, under the window lock, so the window's
// tear-down (which detaches the window under the same lock first) never races with them.
// The exports own the one library; the window and its pages see it as their IAgentHost.
class AgentLibrary : public IAgentHost {
public:
    // The host's callback with its context bound: data, length, code, flag.
    using SendCall =
        std::function<void(const void* data, std::intptr_t length, int code, int flag)>;

    // Replaces any earlier callback.
    void RegisterSendCall(SendCall call);
    // UI thread. Nothing happens before a callback is registered.
    void Send(const void* data, std::intptr_t length, int code, int flag) const override;
    bool HasSendCall() const;

    void SetChannel(std::string channel);
    std::string Channel() const override;

    // The addresses of the host's variables that hold its shortcut-contract list and
    // its quick-mode list (message 9999).
    void SetShortcutLists(qintptr contracts, qintptr quickModes) override;
    qintptr ShortcutContracts() const override { return shortcutContracts_.load(); }
    qintptr QuickModes() const override { return quickModes_.load(); }

    // UI thread. The window exists between these two.
    void AttachWindow(IAgentWindow* window);
    IAgentWindow* DetachWindow();
    IAgentWindow* Window() const; // UI thread only

    // The host's commands, answers and pushes (DllModuleDeal); any thread. True when the
    // command was handled or ignored, false when its handling failed.
    bool Deal(const void* data, int length, int code, int flag);

    // The library ends: the channel is emptied and the callback forgotten.
    void Reset();

    // Host command codes the plug-in acts on.
    static constexpr int CmdChannel = -2032;
    static constexpr int CmdTradeLink = -2023;
    static constexpr int CmdReturn = -2009;
    static constexpr int CmdQuote = -2005;
    static constexpr int CmdFillFromQuote = -2004;
    static constexpr int CmdReloadSettings = -2003;
    static constexpr int CmdRefresh = -2002;
    static constexpr int CmdFitToParent = -1;
    static constexpr int CmdLevelPriceRow = 0;
    static constexpr int CmdDockEntry = 1;

private:
    bool DealWithWindow(const void* data, int length, int code, int flag);
    // Under the window lock: hands the item to the worker of its kind.
    bool Queue(const void* data, int length, int code, int flag);

    mutable std::mutex sendLock_; // guards sendCall_ and channel_
    SendCall sendCall_;
    std::string channel_;
    std::atomic<qintptr> shortcutContracts_{0};
    std::atomic<qintptr> quickModes_{0};

    mutable std::mutex windowLock_; // guards window_ against the producers
    IAgentWindow* window_ = nullptr;
};
