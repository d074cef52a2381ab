#pragma once

#include <string>

#include "OperatorField.h"
#include "PluginUserInfo.h"

// The logged-in session as the main window keeps it: the operator record, the check
// value and the login record. The login answer writes it; the links read the request
// head from it. Texts are UTF-8; the kit's thread reads them too.
class ISessionRecord {
public:
    virtual ~ISessionRecord() = default;

    virtual std::string OperatorText(OperatorField field) const = 0;
    virtual void SetOperatorText(OperatorField field, const std::string& value) = 0;
    virtual bool OperatorFlagSet(OperatorFlag flag) const = 0;
    virtual void SetOperatorFlag(OperatorFlag flag, bool value) = 0;
    virtual std::string CheckValue() const = 0;
    virtual void SetCheckValue(const std::string& value) = 0;
    // The main window's own login record.
    virtual PluginUserInfo& UserInfo() = 0;
};
