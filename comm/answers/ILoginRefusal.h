#pragma once

#include <QString>

// The text of the last refused login, kept with the trade link for the login dialog.
// The login answer sets it on whichever thread reads the answer.
class ILoginRefusal {
public:
    virtual ~ILoginRefusal() = default;

    virtual void SetLoginErrorText(const QString& text) = 0;
};
