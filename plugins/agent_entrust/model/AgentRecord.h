#pragma once

#include <cstddef>
#include <cstdint>

// One entry of the agent list: a client account (kind 2), a group (3) or a group member
// (4). Texts are GBK, NUL-padded, cut at their width; each kind uses some fields only.
#pragma pack(push, 1)
struct AgentRecord {
    std::int32_t kind;
    char account[32];       // clients and members
    char clientName[101];   // clients
    char password[101];     // clients: the stored-secret cipher text, never the clear password
    std::int32_t groupNo;   // groups and members
    char groupName[32];     // groups
    std::int32_t orderType; // groups: 1 by base, 2 by total
    std::int32_t multiple;  // members: the multiple (by base) or minimum lots (by total)
    std::int32_t orderNo;   // members: position within the group, from 1
    std::uint8_t verified;  // clients: 1 passed the password check
};
#pragma pack(pop)

static_assert(sizeof(AgentRecord) == 287);
static_assert(offsetof(AgentRecord, password) == 137);
static_assert(offsetof(AgentRecord, groupNo) == 238);
static_assert(offsetof(AgentRecord, verified) == 286);

namespace AgentRecordKind {
inline constexpr std::int32_t Client = 2;
inline constexpr std::int32_t Group = 3;
inline constexpr std::int32_t Member = 4;
} // namespace AgentRecordKind
