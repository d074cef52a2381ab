/*
 * Keeps a message as a map of tag items and converts it to and from packet bytes. Loading checks
 * the whole packet in a first pass and stores its values in a second. Serialising measures first,
 * then writes into a buffer the message owns and wipes before each reuse and on destruction.
 */
#include "Z4Message.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include <string.h>

#include "Z4ByteReader.h"
#include "Z4ByteWriter.h"

namespace {

constexpr char kMagic[4] = {'E', 'S', 'B', 0x01};

bool messageKnownKind(uint8_t kind) {
    return kind == static_cast<uint8_t>(Z4TagItem::Kind::Int) ||
           kind == static_cast<uint8_t>(Z4TagItem::Kind::Text) ||
           kind == static_cast<uint8_t>(Z4TagItem::Kind::Raw);
}

} // namespace

Z4Message::~Z4Message() {
    // The capacity is wiped, not just the size, since bytes of longer earlier contents may lie
    // beyond the current end.
    explicit_bzero(packet_.data(), packet_.capacity());
}

IESBTagItem* Z4Message::ItemByTag(int tag) {
    // An unknown tag gets an empty item, so the caller never receives null; an item without values
    // adds nothing to a packet.
    auto it = items_.try_emplace(tag, *this, tag).first;
    return &it->second;
}

// Items are emptied rather than erased because callers may still hold pointers to them.
void Z4Message::clearValues() {
    for (auto& [tag, item] : items_)
        item.clear();
}

int Z4Message::LoadPacket(const void* buffer, int length) {
    if (!buffer || length < static_cast<int>(kHeaderSize))
        return Z4_ERR_BAD_PACKET;
    // Checked whole before any item changes, so a bad packet leaves the message as it was.
    Z4ByteReader check(buffer, static_cast<size_t>(length));
    if (std::memcmp(check.take(4), kMagic, 4) != 0)
        return Z4_ERR_BAD_PACKET;
    const uint32_t count = check.u32();
    for (uint32_t i = 0; i < count; ++i) {
        // The count is only the packet's claim: each round needs nine more bytes, so an inflated
        // count fails where the data ends.
        if (check.left() < kValueHeaderSize)
            return Z4_ERR_BAD_PACKET;
        check.take(4);
        const uint8_t kind = check.u8();
        const uint32_t size = check.u32();
        if (!messageKnownKind(kind) || size > check.left() ||
            (kind == static_cast<uint8_t>(Z4TagItem::Kind::Int) && size != 4))
            return Z4_ERR_BAD_PACKET;
        check.take(size);
    }
    if (check.left() != 0)
        return Z4_ERR_BAD_PACKET;

    // The values go into the items' existing ones, so their buffers serve again.
    for (auto& [tag, item] : items_)
        item.beginLoad();
    // The first pass proved that every value fits, so the reads below need no checks of their own.
    Z4ByteReader in(buffer, static_cast<size_t>(length));
    in.take(kHeaderSize);
    for (uint32_t i = 0; i < count; ++i) {
        // Tag and index are 16 bits wide here, so put() cannot reject them. If a packet repeats a
        // pair, the later value replaces the earlier one.
        const int tag = in.u16();
        const int index = in.u16();
        const auto kind = static_cast<Z4TagItem::Kind>(in.u8());
        const uint32_t size = in.u32();
        const char* bytes = reinterpret_cast<const char*>(in.take(size));
        auto* item = static_cast<Z4TagItem*>(ItemByTag(tag));
        if (kind == Z4TagItem::Kind::Int) {
            const auto number = static_cast<int32_t>(Z4ByteReader(bytes, 4).u32());
            char digits[12];
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
            // An integer is stored with its decimal digits too, so it can also be read as text.
            // The longest, -2147483648, takes 11 characters.
            item->put(index, kind, std::string_view(digits, static_cast<size_t>(end - digits)),
                      number);
        } else {
            item->put(index, kind, std::string_view(bytes, size), 0);
        }
    }
    for (auto& [tag, item] : items_)
        item.endLoad();
    return 0;
}

const void* Z4Message::PacketBytes(int* length) {
    // The packet before is overwritten, and the room for this one is made before it is
    // written, so that no part of either is left in freed memory: a request's body may
    // hold passwords.
    explicit_bzero(packet_.data(), packet_.capacity());
    packet_.clear();
    uint32_t count = 0;
    size_t size = kHeaderSize;
    for (const auto& [tag, item] : items_) {
        count += static_cast<uint32_t>(item.values().size());
        // An integer takes 9 + 4 = 13 bytes and the text "abc" 9 + 3 = 12, so a message with just
        // these two measures 8 + 13 + 12 = 33.
        for (const auto& [index, value] : item.values())
            size +=
                kValueHeaderSize + (value.kind == Z4TagItem::Kind::Int ? 4 : value.bytes.size());
    }
    packet_.reserve(size);
    Z4ByteWriter out(packet_);
    out.bytes(kMagic, 4);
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
    // The pointer refers to the message's own buffer and holds only until the next call here or
    // the message's end.
    return packet_.data();
}

int Z4Message::PrepareRequest(int packetType, int functionNo) {
    clearValues();
    ItemByTag(3)->SetItemInt(packetType, 0);
    ItemByTag(5)->SetItemInt(functionNo, 0);
    return 0;
}

int Z4Message::TurnIntoAnswer() {
    // Only this one value changes; the request's other values stay and go out with the answer
    // unless replaced.
    return ItemByTag(3)->SetItemInt(Z4_PACKET_ANSWER, 0);
}
