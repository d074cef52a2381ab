#pragma once

#include <string>

#include "ReceiveModes.h"

// What the receive events need of the main window to route a message: the modes that
// decide the route, the failed-order check for the login site and the fund query an
// answer may call for. Called on the kit's thread; nothing here may wait for the UI
// thread.
class IReceiveRouting {
public:
    virtual ~IReceiveRouting() = default;

    virtual ReceiveModes Modes() const = 0;

    // Failed-order reports for the login site.
    virtual void CheckServerLog(const std::string& body, int functionNo, int returnCode) = 0;

    // Handed to the UI thread, not waited for.
    virtual void QueryFund() = 0;
};
