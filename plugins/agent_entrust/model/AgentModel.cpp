#include "AgentModel.h"

#include <algorithm>

#include "AnswerText.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FixedText.h"

namespace {

std::int32_t Whole(TBizUnpacker& reader, const char* name) {
    return static_cast<std::int32_t>(reader.GetField(std::string_view(name))->AsInteger());
}

} // namespace

void AgentModel::LoadGroupRows(TBizUnpacker& reader, const std::string& loginAccount,
                               const std::string& loginPassword) {
    const auto text = [&](const char* name) { return AnswerText::TrimmedField(reader, name); };
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const std::string type = text("credited_type");
        AgentRecord record{};
        if (type == "1") {
            agentNumber_ = text("combine_no");
            continue;
        }
        if (type == "2") {
            record.kind = AgentRecordKind::Client;
            const std::string account = text("fund_account");
            std::string stored = text("combine_password");
            if (account == loginAccount && DecryptText(stored) != loginPassword)
                stored = EncryptText(loginPassword);
            FixedText::write(record.account, account);
            FixedText::write(record.clientName, text("client_name"));
            FixedText::write(record.password, stored);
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
            continue;
        }
        agentList_.push_back(record);
    }
}

const AgentRecord* AgentModel::FindClient(const std::string& account) const {
    const std::string wanted = FixedText::trim(account);
    for (const AgentRecord& record : agentList_) {
        if (record.kind == AgentRecordKind::Client &&
            FixedText::readTrimmed(record.account) == wanted)
            return &record;
    }
    return nullptr;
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
            highest = any ? std::max(highest, groupNo) : groupNo;
            any = true;
        }
    }
    return highest;
}
