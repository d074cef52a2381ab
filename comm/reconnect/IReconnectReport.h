#pragma once

#include <QString>

// What the switcher and the reconnectors tell of a link in the main window: its icon,
// the return message and the log. UI thread only, while the worker waits.
class IReconnectReport {
public:
    virtual ~IReconnectReport() = default;

    // Picture and state mark of the link's icon, together under the link-icon lock.
    virtual void SetLinkIcon(int link, bool up) = 0;
    virtual void ShowReturnMessage(int kind, const QString& text) = 0; // 0 error, 1 success
    virtual void WriteLog(int kind, const QString& text) = 0;          // 0 application log
};
