#pragma once

#include <QString>
#include <QStringList>

// The login dialog as the main window runs it when it is first shown.
class ILoginDialog {
public:
    virtual ~ILoginDialog() = default;
    virtual void SetSiteNames(const QStringList& names) = 0;
    // Client.ini of the program folder; selects the last used site.
    virtual void SetClientIni(const QString& path) = 0;
    virtual void SetBackground(const QString& picturePath) = 0;
    // Modal; true when the user logged in (OK).
    virtual bool Run() = 0;
};
