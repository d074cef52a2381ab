#pragma once

#include <string>

#include "uTranslation.h"

// What the agent plug-in's requests take from the host's records and from the agent
// model, read afresh for every request.
struct AgentRequestSource {
    std::string station;                  // PluginUserInfo op_station, trimmed
    std::string agentAccount;             // PluginUserInfo fund_account, trimmed
    std::string agentPassword;            // PluginUserInfo password, trimmed
    std::string checkValue;               // TDLLInitParam check_field, trimmed
    std::string branchNo;                 // TDLLInitParam branch_no, trimmed
    std::string channel;                  // the order-channel text the host gave with -2032
    std::string agentNumber;              // combine_no of the 1017 answer, as received
    int languageId = LanguageId::Chinese; // the translation module's language id
};
