#pragma once

#include <map>
#include <string>

#include "Z4RefCounted.h"
#include "Z4TagItem.h"

// A middleware message: tag items, serialised in the kit's message layout:
//   "ESB" 0x01, u32 value count, then per value
//   u16 tag, u16 index, u8 kind ('I' i32, 'S' text, 'R' raw), u32 length, bytes
// all little-endian, ordered by tag and index.
class Z4Message final : public Z4RefCounted<IESBMessage, Z4_IID_MESSAGE> {
public:
    Z4Message() = default;
    ~Z4Message();

    IESBTagItem* ItemByTag(int tag) override;
    int LoadPacket(const void* buffer, int length) override;
    const void* PacketBytes(int* length) override;
    int PrepareRequest(int packetType, int functionNo) override;
    int TurnIntoAnswer() override;

    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kValueHeaderSize = 9;

private:
    void clearValues();

    // Items are never removed, so the addresses handed out stay valid.
    std::map<int, Z4TagItem> items_;
    std::string packet_;
};
