/*
 * Keeps the agent's clients, groups and members in one flat list whose entries differ by kind, so
 * a lookup is a linear scan for kind plus number or account. LoadGroupRows fills the list once
 * from the answer and notes each client's position for verification; the group management's calls
 * then append or erase entries. The pointers handed out by the Find methods, Entries and Members
 * lead straight into that list, so they hold only until an entry is added or removed. Passwords
 * rest encrypted in the entries and are decrypted on request.
 */
#include "AgentModel.h"

#include <algorithm>

#include <QString>

#include "AnswerText.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FixedText.h"

namespace {

std::int32_t Whole(TBizUnpacker& reader, const char* name) {
    return static_cast<std::int32_t>(reader.GetField(std::string_view(name))->AsInteger());
}

} // namespace

bool AgentModel::LoadGroupRows(TBizUnpacker& reader, const std::string& loginAccount,
                               const std::string& loginPassword) {
    if (built_)
        return false;
    // Set before the first row is read, so an answer without rows counts as built too and a later
    // one is still refused.
    built_ = true;
    const auto text = [&](const char* name) { return AnswerText::TrimmedField(reader, name); };
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const std::string type = text("credited_type");
        // Zeroed for each row, so the fields a kind does not fill stay 0 or empty instead of
        // carrying over from the row before.
        AgentRecord record{};
        if (type == "1") {
            // The agent's own row yields just the number and adds no entry, so it does not shift
            // the positions noted for the clients.
            agentNumber_ = text("combine_no");
            continue;
        }
        if (type == "2") {
            record.kind = AgentRecordKind::Client;
            const std::string account = text("fund_account");
            std::string stored = text("combine_password");
            // The comparison needs the clear text, but what goes into the entry is encrypted
            // again, because ClientPassword decrypts whatever the entry holds.
            if (account == loginAccount && DecryptText(stored) != loginPassword)
                stored = EncryptText(loginPassword);
            FixedText::write(record.account, account);
            FixedText::write(record.clientName, text("client_name"));
            FixedText::write(record.password, stored);
            // Taken before the push_back below, so the size is the index this client is about to
            // get: with two entries already listed, "2" is noted. Moving it behind the push_back
            // would make each position one too high.
            pendingChecks_.push_back(std::to_string(agentList_.size()));
        } else if (type == "3") {
            record.kind = AgentRecordKind::Group;
            record.groupNo = Whole(reader, "group_no");
            FixedText::write(record.groupName, text("group_name"));
            record.orderType = Whole(reader, "futu_base_type");
        } else if (type == "4") {
            record.kind = AgentRecordKind::Member;
            record.groupNo = Whole(reader, "group_no");
            FixedText::write(record.account, text("fund_account"));
            record.multiple = Whole(reader, "futu_base_ratio");
            record.orderNo = Whole(reader, "order_no");
        } else {
            // A row of an unknown type is skipped before the push_back, so it leaves no empty
            // entry.
            continue;
        }
        agentList_.push_back(record);
    }
    return true;
}

AgentRecord* AgentModel::FindClient(const std::string& account) {
    // Both sides are compared trimmed, so padding around the account does not matter; the first
    // client with the account wins.
    const std::string wanted = FixedText::trim(account);
    for (AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Client &&
            FixedText::readTrimmed(record.account) == wanted)
            return &record;
    }
    return nullptr;
}

const AgentRecord* AgentModel::FindClient(const std::string& account) const {
    // Shares the search of the other overload; casting const away is harmless here because that
    // search changes nothing.
    return const_cast<AgentModel*>(this)->FindClient(account);
}

AgentRecord* AgentModel::FindGroup(int groupNo) {
    for (AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Group && record.groupNo == groupNo)
            return &record;
    }
    return nullptr;
}

AgentRecord* AgentModel::FindMember(int groupNo, const std::string& account) {
    const std::string wanted = FixedText::trim(account);
    for (AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Member && record.groupNo == groupNo &&
            FixedText::readTrimmed(record.account) == wanted)
            return &record;
    }
    return nullptr;
}

std::vector<const AgentRecord*> AgentModel::Entries(std::int32_t kind) const {
    std::vector<const AgentRecord*> found;
    for (const AgentRecord& record : agentList_) {
        if (record.kind == kind)
            found.push_back(&record);
    }
    return found;
}

std::vector<const AgentRecord*> AgentModel::Members(int groupNo) const {
    std::vector<const AgentRecord*> found;
    for (const AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Member && record.groupNo == groupNo)
            found.push_back(&record);
    }
    return found;
}

int AgentModel::GroupBaseType(int groupNo) const {
    const AgentRecord* group = const_cast<AgentModel*>(this)->FindGroup(groupNo);
    return group ? group->orderType : 1;
}

void AgentModel::AddGroup(int groupNo, const std::string& name, int orderType) {
    AgentRecord record{};
    record.kind = AgentRecordKind::Group;
    record.groupNo = groupNo;
    FixedText::write(record.groupName, FixedText::trim(name));
    record.orderType = orderType;
    agentList_.push_back(record);
}

void AgentModel::RemoveGroup(int groupNo) {
    // Clients are tested by kind as well as by number: their group number is 0 from the zeroed
    // record, so without the kind test removing group 0 would take them along.
    std::erase_if(agentList_, [&](const AgentRecord& record) {
        return (record.kind == AgentRecordKind::Group || record.kind == AgentRecordKind::Member) &&
               record.groupNo == groupNo;
    });
    // Pending positions stay valid: groups are managed only after verification ended.
}

void AgentModel::AddMember(int groupNo, const std::string& account, int multiple, int orderNo) {
    AgentRecord record{};
    record.kind = AgentRecordKind::Member;
    record.groupNo = groupNo;
    FixedText::write(record.account, FixedText::trim(account));
    record.multiple = multiple;
    record.orderNo = orderNo;
    agentList_.push_back(record);
}

void AgentModel::RemoveMember(int groupNo, const std::string& account) {
    const AgentRecord* member = FindMember(groupNo, account);
    // Turns the pointer into an index by its distance from the first entry, which works because
    // FindMember points into this same vector. Without a match nothing is erased.
    if (member)
        agentList_.erase(agentList_.begin() + (member - agentList_.data()));
}

std::vector<std::string> AgentModel::GroupComboItems(bool byGroup) const {
    std::vector<std::string> items;
    for (const AgentRecord& record : agentList_) {
        if (byGroup && record.kind == AgentRecordKind::Group) {
            items.push_back(std::to_string(record.groupNo) + " " +
                            FixedText::read(record.groupName));
        } else if (!byGroup && record.kind == AgentRecordKind::Client) {
            // The cut is made on a QString, so it counts UTF-16 units and not UTF-8 bytes; cutting
            // the bytes could split a Chinese character of the name.
            const QString item = QString::fromStdString(FixedText::read(record.account) + " " +
                                                        FixedText::read(record.clientName));
            items.push_back(item.left(134).toStdString());
        }
    }
    // Sorted as text, not by number: "10 B" comes before "2 A".
    std::sort(items.begin(), items.end());
    return items;
}

std::string AgentModel::ClientNameAndCheck(const std::string& account) const {
    const AgentRecord* client = FindClient(account);
    if (!client)
        return std::string();
    return FixedText::read(client->clientName) + ";" + (client->verified ? "Yes" : "No");
}

std::string AgentModel::ClientPassword(const std::string& account) const {
    const AgentRecord* client = FindClient(account);
    return client ? DecryptText(FixedText::readTrimmed(client->password)) : std::string();
}

std::string AgentModel::GroupNameOf(int groupNo) const {
    for (const AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Group && record.groupNo == groupNo)
            return FixedText::read(record.groupName);
    }
    return std::string();
}

int AgentModel::MaxGroupNo() const {
    int highest = 0;
    bool any = false;
    for (const AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Group) {
            const int groupNo = record.groupNo; // a packed field binds to no reference
            // The first group's number is taken as it is, not compared with the starting 0: groups
            // -5 and -3 give -3, while a plain maximum from 0 would give 0.
            highest = any ? std::max(highest, groupNo) : groupNo;
            any = true;
        }
    }
    return highest;
}
