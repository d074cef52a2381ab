#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include <QString>

#include "PluginInterface.h"

// The library-wide state of the plug-in: the host callback with its context, as
// RegSendCall stored them, and the order-channel text of host command -2032.
// Everything the plug-in sends to the host goes through Send.
class PluginChannel {
public:
    static void Register(SendCallFunc callback, void* context);
    // Nothing is sent before a callback is registered.
    static void Send(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag);
    // A text and its GBK length, as the host's message services take it.
    static void SendText(std::int32_t code, std::intptr_t flag, const QString& text);

    static void SetOrderChannel(const QString& text);
    static QString OrderChannel();
    // The callback is forgotten and the channel text emptied.
    static void Reset();
};
