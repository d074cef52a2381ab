// Sequences of middleware frames as a server sends them to the kit's client
// over a real loopback link: the handshake, then answers, pushes and heartbeats
// in any order and framing, until the server stops writing. Every packet the
// link delivers is read as the program's receiver reads a message.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "LoopbackSite.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

using namespace std::chrono_literals;

// The message items the receiver reads of every packet.
constexpr int kReadTags[] = {3, 5, 7, 8, 12, 20, 53, 54};

class ReadingEvents final : public IConnectionEvents {
public:
    void LinkEstablished(IConnectionInterface*) override {}
    void LinkClosed(IConnectionInterface*) override {
        std::lock_guard guard(closedLock_);
        closed_ = true;
        closedChanged_.notify_all();
    }
    void PacketArrived(IConnectionInterface*, int, const void* buffer, int length) override {
        const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        if (message->LoadPacket(buffer, length) != 0)
            return;
        for (const int tag : kReadTags) {
            IESBTagItem* item = message->ItemByTag(tag);
            int rawLength = 0;
            item->ItemRaw(&rawLength, 0);
            item->ItemInt(0);
            if (const char* text = item->ItemText(0))
                seen_ += std::string_view(text).size();
        }
    }
    bool WaitClosed() {
        std::unique_lock guard(closedLock_);
        return closedChanged_.wait_for(guard, 10s, [&] { return closed_; });
    }

private:
    std::size_t seen_ = 0;
    std::mutex closedLock_; // guards closed_
    std::condition_variable closedChanged_;
    bool closed_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const LoopbackSite site;
    if (size > 65536)
        return 0;
    std::thread server(&LoopbackSite::play, &site,
                       std::string(reinterpret_cast<const char*>(data), size));
    {
        ReadingEvents events;
        const auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
        config->SetTextValue("z4sdk", "servers",
                             ("127.0.0.1:" + std::to_string(site.port())).c_str());
        config->SetTextValue("z4sdk", "login_name", "80001_H_1");
        config->SetTextValue("z4sdk", "heartbeat_time", "30");
        const auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        connection->RegisterCallback(&events);
        // The server always stops writing, so an open link always closes.
        if (connection->OpenLink(5000) == 0 && !events.WaitClosed())
            std::abort();
        connection->CloseLink();
    }
    server.join();
    return 0;
}
