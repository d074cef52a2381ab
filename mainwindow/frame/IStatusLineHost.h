#pragma once

#include <QString>

// What the status texts need of the main window.
class IStatusLineHost {
public:
    virtual ~IStatusLineHost() = default;
    virtual bool BothLinksUp() const = 0;
    virtual bool ShowErrorMsg() const = 0; // TROperator ShowErrorMsg
    virtual void WriteLog(int kind, const QString& text) = 0;
    // Double-clicks: the entrust hint line, the message icon, the site panel.
    virtual void OpenEntrustLog() = 0;
    virtual void OpenSystemMessages(int kind) = 0;
    virtual void ChangeSite() = 0;
};
