#pragma once

#include <cstdint>

#include "WindowMessages.h"

// What the application message hook needs of the main window.
class IMessageHookHost {
public:
    virtual ~IMessageHookHost() = default;
    virtual WindowHandle MainWindowHandle() const = 0;
    virtual std::intptr_t MessageTag() const = 0;
    // The automatic screen lock (the lock command of the menu).
    virtual void AutoLockScreen() = 0;
};
