#pragma once

#include <QString>

// What the password change and the reserved identity text need of the main window.
class IAccountSecurityHost {
public:
    virtual ~IAccountSecurityHost() = default;

    virtual bool IsLinkUp(int link) const = 0; // 0 trade, 1 push
    // Kind 0 trading password, 1 fund password; synchronous. True when the answer
    // reported the change done.
    virtual bool SendChangePassword(int kind, const QString& oldPassword,
                                    const QString& newPassword) = 0;
    // Kept until the answer of 1057 takes it over.
    virtual void setPendingIdentityText(const QString& text) = 0;
    virtual void SendIdentityInfo(const QString& text) = 0;
};
