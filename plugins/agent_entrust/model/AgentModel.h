#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AgentRecord.h"

class TBizUnpacker;

// The agent's number, its client accounts, groups and members as the group information
// answer (1017) lists them, and the lookups the agent window's parts use. UI thread.
class AgentModel {
public:
    // Builds the list from the answer's rows in their order. A client row of the
    // logged-in account whose stored password is not the login password takes the login
    // password, so that account verifies with it. Once built, a later answer (a late one
    // beside a manual repeat) is refused with false, so no entry is listed twice.
    bool LoadGroupRows(TBizUnpacker& reader, const std::string& loginAccount,
                       const std::string& loginPassword);
    bool Built() const { return built_; }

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
    // The group's order type (1 by base, 2 by total); 1 when no group has that number.
    int GroupBaseType(int groupNo) const;

    // Entries of one kind, in list order.
    std::vector<const AgentRecord*> Entries(std::int32_t kind) const;
    // The members of a group, in list order.
    std::vector<const AgentRecord*> Members(int groupNo) const;
    AgentRecord* FindClient(const std::string& account);
    const AgentRecord* FindClient(const std::string& account) const;
    AgentRecord* FindGroup(int groupNo);
    AgentRecord* FindMember(int groupNo, const std::string& account);

    // The management's changes, applied once the server accepted them.
    void AddGroup(int groupNo, const std::string& name, int orderType);
    // Removes the group and every member of it.
    void RemoveGroup(int groupNo);
    void AddMember(int groupNo, const std::string& account, int multiple, int orderNo);
    // The first member of the group with that account.
    void RemoveMember(int groupNo, const std::string& account);

    // The order panel's group box: "number name" per group, or "account name" per
    // client cut at 134 characters, sorted by text.
    std::vector<std::string> GroupComboItems(bool byGroup) const;

private:
    std::vector<AgentRecord> agentList_;
    std::string agentNumber_;
    std::vector<std::string> pendingChecks_;
    std::vector<std::string> verifiedAccounts_;
    bool built_ = false;
};
