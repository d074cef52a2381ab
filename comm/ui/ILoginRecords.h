#pragma once

#include <string>

#include "PluginUserInfo.h"
#include "TInfoServerParam.h"

struct TSiteAnswer;

// Where the login dialog stores the login site's answer and the account chosen: the
// main window's own records.
class ILoginRecords {
public:
    virtual ~ILoginRecords() = default;

    // The main window's own login record and push server.
    virtual PluginUserInfo& UserInfo() = 0;
    virtual TInfoServerParam& InfoServerParam() = 0;
    // The operator record's share of the answer: servers, link security,
    // station, server version, site names and the option flags.
    virtual void ApplySiteAnswer(const TSiteAnswer& answer) = 0;
    virtual void SetOperatorFundAccount(const std::string& fundAccount) = 0;
};
