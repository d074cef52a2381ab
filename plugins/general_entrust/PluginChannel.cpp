#include "PluginChannel.h"

#include "GbkText.h"

namespace {

struct ChannelState {
    std::mutex lock; // guards the callback, its context and the channel text
    SendCallFunc callback = nullptr;
    void* context = nullptr;
    QString orderChannel;
};

// One state per library, made on first use, so no other static's end can reach it
// after its own.
ChannelState& State() {
    static ChannelState state;
    return state;
}

} // namespace

void PluginChannel::Register(SendCallFunc callback, void* context) {
    ChannelState& state = State();
    std::lock_guard guard(state.lock);
    state.callback = callback;
    state.context = context;
}

void PluginChannel::Send(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag) {
    ChannelState& state = State();
    SendCallFunc callback = nullptr;
    void* context = nullptr;
    {
        std::lock_guard guard(state.lock);
        callback = state.callback;
        context = state.context;
    }
    // Called without the lock: the host answers synchronous requests inside this call.
    if (callback != nullptr)
        callback(context, data, length, code, flag);
}

void PluginChannel::SendText(std::int32_t code, std::intptr_t flag, const QString& text) {
    QByteArray bytes = GbkText::fromQString(text);
    Send(bytes.data(), bytes.size(), code, flag);
}

void PluginChannel::SetOrderChannel(const QString& text) {
    ChannelState& state = State();
    std::lock_guard guard(state.lock);
    state.orderChannel = text;
}

QString PluginChannel::OrderChannel() {
    ChannelState& state = State();
    std::lock_guard guard(state.lock);
    return state.orderChannel;
}

void PluginChannel::Reset() {
    ChannelState& state = State();
    std::lock_guard guard(state.lock);
    state.callback = nullptr;
    state.context = nullptr;
    state.orderChannel.clear();
}
