#pragma once

#include <QString>

// The main window's sounds and message lines as a plug-in reaches them through SendCall.
// A service with a body does nothing unless overridden, so a test fake leaves out what
// it does not watch.
class IPluginNoticeHost {
public:
    virtual ~IPluginNoticeHost() = default;

    virtual void PlayEventSound(char) = 0;
    // -2006: flag -1 error, 0 order log only, 1 notice.
    virtual void PluginMessage(int, const QString&) = 0;
    // kind 1 success colour, 0 error colour.
    virtual void ShowReturnMessage(int, const QString&) {}
};
