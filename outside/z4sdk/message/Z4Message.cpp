#include "Z4Message.h"

#include <cstring>
#include <vector>

#include "Z4ByteReader.h"
#include "Z4ByteWriter.h"

namespace {

constexpr char kMagic[4] = {'E', 'S', 'B', 0x01};

bool knownKind(uint8_t kind) {
    return kind == static_cast<uint8_t>(Z4TagItem::Kind::Int) ||
           kind == static_cast<uint8_t>(Z4TagItem::Kind::Text) ||
           kind == static_cast<uint8_t>(Z4TagItem::Kind::Raw);
}

} // namespace

IESBTagItem* Z4Message::ItemByTag(int tag) {
    auto it = items_.try_emplace(tag, *this, tag).first;
    return &it->second;
}

void Z4Message::clearValues() {
    for (auto& [tag, item] : items_)
        item.clear();
}

int Z4Message::LoadPacket(const void* buffer, int length) {
    if (!buffer || length < static_cast<int>(kHeaderSize))
        return Z4_ERR_BAD_PACKET;
    Z4ByteReader in(buffer, static_cast<size_t>(length));
    if (std::memcmp(in.take(4), kMagic, 4) != 0)
        return Z4_ERR_BAD_PACKET;
    const uint32_t count = in.u32();
    // Parse fully before touching the items, so a bad packet leaves the message as it was.
    struct Parsed {
        int tag;
        int index;
        Z4TagItem::Value value;
    };
    std::vector<Parsed> parsed;
    for (uint32_t i = 0; i < count; ++i) {
        if (in.left() < kValueHeaderSize)
            return Z4_ERR_BAD_PACKET;
        const int tag = in.u16();
        const int index = in.u16();
        const uint8_t kind = in.u8();
        const uint32_t size = in.u32();
        if (!knownKind(kind) || size > in.left())
            return Z4_ERR_BAD_PACKET;
        Z4TagItem::Value value;
        value.kind = static_cast<Z4TagItem::Kind>(kind);
        const char* bytes = reinterpret_cast<const char*>(in.take(size));
        if (value.kind == Z4TagItem::Kind::Int) {
            if (size != 4)
                return Z4_ERR_BAD_PACKET;
            value.number = static_cast<int32_t>(Z4ByteReader(bytes, 4).u32());
            value.bytes = std::to_string(value.number);
        } else {
            value.bytes.assign(bytes, size);
        }
        parsed.push_back({tag, index, std::move(value)});
    }
    if (in.left() != 0)
        return Z4_ERR_BAD_PACKET;
    clearValues();
    for (Parsed& p : parsed)
        static_cast<Z4TagItem*>(ItemByTag(p.tag))->put(p.index, std::move(p.value));
    return 0;
}

const void* Z4Message::PacketBytes(int* length) {
    Z4ByteWriter out(packet_);
    out.clear();
    out.bytes(kMagic, 4);
    uint32_t count = 0;
    for (const auto& [tag, item] : items_)
        count += static_cast<uint32_t>(item.values().size());
    out.u32(count);
    for (const auto& [tag, item] : items_) {
        for (const auto& [index, value] : item.values()) {
            out.u16(static_cast<uint16_t>(tag));
            out.u16(static_cast<uint16_t>(index));
            out.u8(static_cast<uint8_t>(value.kind));
            if (value.kind == Z4TagItem::Kind::Int) {
                out.u32(4);
                out.u32(static_cast<uint32_t>(value.number));
            } else {
                out.u32(static_cast<uint32_t>(value.bytes.size()));
                out.bytes(value.bytes.data(), value.bytes.size());
            }
        }
    }
    if (length)
        *length = static_cast<int>(packet_.size());
    return packet_.data();
}

int Z4Message::PrepareRequest(int packetType, int functionNo) {
    clearValues();
    ItemByTag(3)->SetItemInt(packetType, 0);
    ItemByTag(5)->SetItemInt(functionNo, 0);
    return 0;
}

int Z4Message::TurnIntoAnswer() {
    return ItemByTag(3)->SetItemInt(Z4_PACKET_ANSWER, 0);
}
