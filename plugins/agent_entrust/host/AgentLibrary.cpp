/*
 * Passes traffic between the host and the agent window. Outgoing requests go through Send to the
 * registered callback; incoming items enter at Deal, which keeps the channel text itself, hands
 * commands to the window and queues answers, returns and quotes for the window's workers. One lock
 * guards the callback and channel, another the window pointer.
 */
#include "AgentLibrary.h"

#include <string_view>

#include "GbkText.h"
#include "uWorkThread.h"

void AgentLibrary::RegisterSendCall(SendCall call) {
    std::lock_guard guard(sendLock_);
    sendCall_ = std::move(call);
}

void AgentLibrary::Send(const void* data, std::intptr_t length, int code, int flag) const {
    SendCall call;
    {
        // The copy keeps the callback alive for this call even if RegisterSendCall or Reset
        // replaces it meanwhile.
        std::lock_guard guard(sendLock_);
        call = sendCall_;
    }
    // Outside the lock: a synchronous answer comes back into Deal before this returns.
    if (call)
        call(data, length, code, flag);
}

bool AgentLibrary::HasSendCall() const {
    std::lock_guard guard(sendLock_);
    return static_cast<bool>(sendCall_);
}

void AgentLibrary::SetChannel(std::string channel) {
    std::lock_guard guard(sendLock_);
    channel_ = std::move(channel);
}

std::string AgentLibrary::Channel() const {
    std::lock_guard guard(sendLock_);
    return channel_;
}

// Each address is stored atomically but the pair is not: a reader in between can see the new
// contracts with the old quick modes.
void AgentLibrary::SetShortcutLists(qintptr contracts, qintptr quickModes) {
    shortcutContracts_.store(contracts);
    quickModes_.store(quickModes);
}

void AgentLibrary::AttachWindow(IAgentWindow* window) {
    std::lock_guard guard(windowLock_);
    window_ = window;
}

// Waits for an item being queued under the lock; later ones find no window. The caller gets the
// pointer back to end the window, and a second call returns null.
IAgentWindow* AgentLibrary::DetachWindow() {
    std::lock_guard guard(windowLock_);
    IAgentWindow* window = window_;
    window_ = nullptr;
    return window;
}

IAgentWindow* AgentLibrary::Window() const {
    std::lock_guard guard(windowLock_);
    return window_;
}

// The window and the shortcut addresses stay as they are.
void AgentLibrary::Reset() {
    std::lock_guard guard(sendLock_);
    channel_.clear();
    sendCall_ = nullptr;
}

bool AgentLibrary::Deal(const void* data, int length, int code, int flag) {
    try {
        if (code == CmdChannel) {
            // The text comes without a trustworthy length: it is read up to its NUL, at
            // most a line's worth.
            const char* text = static_cast<const char*>(data);
            // Null data empties the channel.
            SetChannel(text ? GbkText::toUtf8(std::string_view(text, strnlen(text, 256)))
                            : std::string());
            return true;
        }
        return DealWithWindow(data, length, code, flag);
    } catch (...) {
        // No exception passes into the host; it sees false instead.
        return false;
    }
}

bool AgentLibrary::DealWithWindow(const void* data, int length, int code, int flag) {
    switch (code) {
    case CmdTradeLink: {
        std::lock_guard guard(windowLock_);
        // Flag 0 means the link is down. The lock is held during the call and is not recursive, so
        // SetTradeLinkDown must not call back into Window, AttachWindow or DetachWindow.
        if (window_)
            window_->SetTradeLinkDown(flag == 0);
        return true;
    }
    case CmdReturn:
    case CmdQuote:
        return Queue(data, length, code, flag);
    case CmdFillFromQuote:
    case CmdReloadSettings:
    case CmdRefresh:
    case CmdFitToParent:
    case CmdLevelPriceRow:
    case CmdDockEntry: {
        // Commands come on the UI thread, which alone creates and destroys the window.
        IAgentWindow* window = Window();
        // Called without the window lock: if a command leads to a Send that is answered
        // synchronously, Queue takes that lock on this same thread and would otherwise deadlock.
        if (window)
            window->HostCommand(data, length, code, flag);
        return true;
    }
    default:
        if (!data)
            return true;
        return Queue(data, length, code, flag);
    }
}

bool AgentLibrary::Queue(const void* data, int length, int code, int flag) {
    // Dropped items still count as handled. Length 0 with non-null data is passed on.
    if (!data || length < 0)
        return true;
    std::lock_guard guard(windowLock_);
    if (!window_ || !window_->Threads())
        return true; // no window: nothing to give it to
    // Quotes are queued with code and flag 0, returns keep their flag, and other items keep both
    // so that the answer worker can tell them apart.
    TRCThreadManager& threads = *window_->Threads();
    if (code == CmdReturn)
        threads.ReturnThread()->EnqueueReturn(data, length, flag);
    else if (code == CmdQuote)
        threads.QuoteThread()->EnqueueAnswer(data, length, 0, 0);
    else
        threads.AnswerThread()->EnqueueAnswer(data, length, code, flag);
    return true;
}
