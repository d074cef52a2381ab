#pragma once

#include <QString>

// What the program end asks of the trade link while it still exists.
class ITradeLinkSession {
public:
    virtual ~ITradeLinkSession() = default;
    // Function 1060 with the given remark ("5.0Std Logout").
    virtual void SendClientInfo(const QString& remark) = 0;
    // Function 719001 with the login records.
    virtual void SendUnifiedLogout() = 0;
};
