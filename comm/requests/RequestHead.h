#pragma once

#include <string>

// What the requests take from the logged-in session besides their input: read once by
// the link before a request is packed and handed to its packing routine as a value, so
// that no packing routine calls back into the main window.
struct RequestHead {
    std::string orderChannel; // op_entrust_way
    std::string checkValue;   // check_field, set by the login answer
    std::string loginType;    // "1" fund account, "6" client number
    // The operator record's texts.
    std::string branchNo;
    std::string fundAccount;
    std::string siteStation;  // the station text the login site returned
    std::string localStation; // the adapter address
    std::string tradeServer;
};
