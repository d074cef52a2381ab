#pragma once

class QString;

// The main window's logs and message lines as the outside libraries write to them.
class IOutsideMessages {
public:
    virtual ~IOutsideMessages() = default;

    // Kind 0 application, 1 entrust, 2 message log. Any thread.
    virtual void WriteLog(int kind, const QString& text) = 0;
    // Kind 1 success colour, 0 error colour. Any thread.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // Kind 0 notice, -1 error.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    // -2006 of the module libraries, as the entrust plug-ins have it: flag -1 error,
    // 0 entrust log, 1 notice.
    virtual void PluginMessage(int flag, const QString& text) = 0;
};
