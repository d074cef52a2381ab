#pragma once

#include <string>

#include <QString>

class TBizUnpacker;

// What the answers of the login, the unified authentication and the password and
// identity requests tell the main window; a refused login's text goes to ILoginRefusal.
class ILoginAnswerHost {
public:
    virtual ~ILoginAnswerHost() = default;

    virtual void SetLoggedIn(bool loggedIn) = 0;
    virtual void ShowUnionAuthError(const QString& text, bool fatal) = 0;
    virtual void HandleUnionAuthAnswer(TBizUnpacker& reader) = 0;
    virtual void OnPasswordChanged(bool success, const QString& text) = 0;
    virtual void ShowFundPassCheck(bool show) = 0;
    virtual std::string PendingIdentityText() const = 0; // left by the identity dialog
};
