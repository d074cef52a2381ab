// The middleware kit's readers of what arrives from the network: the message
// layout, the framing and the handshake payloads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Z4Challenge.h"
#include "Z4Frame.h"
#include "Z4Hello.h"
#include "Z4Ptr.h"
#include "Z4Refusal.h"
#include "Z4SDK.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    if (msg->LoadPacket(data, static_cast<int>(size)) == 0) {
        int length = 0;
        const void* bytes = msg->PacketBytes(&length);
        const std::string first(static_cast<const char*>(bytes), static_cast<size_t>(length));
        auto again = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        // What loaded must serialise to a packet that loads to the same bytes.
        if (again->LoadPacket(first.data(), length) != 0)
            std::abort();
        bytes = again->PacketBytes(&length);
        if (std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)) != first)
            std::abort();
        msg->ItemByTag(8)->ItemRaw(&length, 0);
        msg->ItemByTag(20)->ItemText(0);
        msg->ItemByTag(7)->ItemInt(0);
    }

    Z4FrameReader reader;
    const size_t half = size / 2;
    reader.feed(reinterpret_cast<const char*>(data), half);
    reader.feed(reinterpret_cast<const char*>(data) + half, size - half);
    while (auto frame = reader.next()) {
        Z4Challenge::decode(frame->payload);
        Z4Hello::decode(frame->payload);
        Z4Refusal::decode(frame->payload);
    }
    return 0;
}
