#pragma once

#include <cstddef>
#include <cstdint>

// The data of a plug-in's request of function 1062 (the new order of a cancel and
// replace): the host sends the packet with the replaced order's entrust number as
// the routing marker. The system's block had a 4-byte packet address (20 bytes);
// here the address takes 8, so 24 bytes. The host reads the first 16 and drops a
// block shorter than that.
#pragma pack(push, 1)
struct PluginReplaceRequest {
    const void* Packet;
    std::int32_t PacketLength;
    std::int32_t ReplacedEntrustNo;
    std::uint8_t Reserved[8];
};
#pragma pack(pop)

static_assert(sizeof(PluginReplaceRequest) == 24);
static_assert(offsetof(PluginReplaceRequest, PacketLength) == 8);
static_assert(offsetof(PluginReplaceRequest, ReplacedEntrustNo) == 12);
inline constexpr std::size_t kPluginReplaceRequestRead =
    offsetof(PluginReplaceRequest, ReplacedEntrustNo) + sizeof(std::int32_t);
