#pragma once

#include <string>
#include <vector>

#include "AgentRecord.h"

class TBizUnpacker;

// The agent's number, its client accounts, groups and members as the group information
// answer (1017) lists them, and the lookups the agent window's parts use. UI thread.
class AgentModel {
public:
    // Appends the answer's rows in their order (an answer that comes twice lists its rows
    // twice). A client row of the logged-in account whose stored password is not the
    // login password takes the login password, so that account verifies with it.
    void LoadGroupRows(TBizUnpacker& reader, const std::string& loginAccount,
                       const std::string& loginPassword);

    const std::vector<AgentRecord>& AgentList() const { return agentList_; }
    std::vector<AgentRecord>& AgentList() { return agentList_; }
    // combine_no of the agent's row, as received.
    const std::string& AgentNumber() const { return agentNumber_; }
    // Positions in AgentList (decimal texts) of the clients still to verify, first first.
    std::vector<std::string>& PendingChecks() { return pendingChecks_; }
    // The accounts that passed verification, the logged-in account excepted.
    const std::vector<std::string>& VerifiedAccounts() const { return verifiedAccounts_; }
    std::vector<std::string>& VerifiedAccounts() { return verifiedAccounts_; }

    // "name;Yes" or "name;No" of the client with that account; empty when none.
    std::string ClientNameAndCheck(const std::string& account) const;
    // The clear password of the client with that account; empty when none.
    std::string ClientPassword(const std::string& account) const;
    std::string GroupNameOf(int groupNo) const;
    // The highest group number, 0 without groups.
    int MaxGroupNo() const;

private:
    const AgentRecord* FindClient(const std::string& account) const;

    std::vector<AgentRecord> agentList_;
    std::string agentNumber_;
    std::vector<std::string> pendingChecks_;
    std::vector<std::string> verifiedAccounts_;
};
