#pragma once

#include <cstdint>

#include <QString>

// How the links and the answer handlers reach the main window's screen: window
// messages, delivered in order on the UI thread, and the message line.
class IWindowMessages {
public:
    virtual ~IWindowMessages() = default;

    virtual void PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                                   std::intptr_t second) = 0;
    virtual void PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) = 0;
    virtual std::intptr_t MessageTag() const = 0;
    // Message lines (kind 0 error, 1 success); texts are shown as plain text.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
};
