#pragma once

#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "IReceiveRouting.h"

// The receiving side of the main window as the links see it, one pointer per role:
// the routing of a message, its forwarding and the push records' targets. It is there
// only whole.
struct ReceivingSide {
    IReceiveRouting* routing = nullptr;
    IReceiveForwarding* forwarding = nullptr;
    IPushTargets* pushes = nullptr;

    explicit operator bool() const { return routing && forwarding && pushes; }

    // Every role played by one object.
    template <typename Host> static ReceivingSide Of(Host& host) { return {&host, &host, &host}; }
};
