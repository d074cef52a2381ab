/*
 * Shared helpers for tests that connect a client to a loopback server. The configuration helpers
 * describe the link, requestBytes and bodyOf build and open messages, answerByEcho sets up the
 * server's replies, and echoOver joins these into one round trip. RecordingEvents stands on the
 * client's side: its callbacks add to records under one lock and wake the waiting test, which
 * reads them through accessors that take the same lock. Item 8 of a message holds the body
 * throughout.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "Z4Server.h"

// Records the kit's events for the tests and lets them wait for one.
class RecordingEvents final : public IConnectionEvents {
public:
    // One arrived packet with its own copy of the bytes, the thread that delivered it and the time
    // of arrival, so a test can check threading and timing afterwards.
    struct Packet {
        int handle;
        std::string bytes;
        std::thread::id thread;
        std::chrono::steady_clock::time_point at;
    };

    void LinkEstablished(IConnectionInterface*) override {
        std::lock_guard lock(recordLock_);
        ++established_;
        // Overwritten by each new link, so it names the thread of the latest one.
        eventThread_ = std::this_thread::get_id();
        changed_.notify_all();
    }
    void LinkClosed(IConnectionInterface*) override {
        std::lock_guard lock(recordLock_);
        ++closed_;
        // Taken under the same lock as the packet list, so a packet recorded later cannot slip
        // into the count.
        packetsAtClose_ = packets_.size();
        changed_.notify_all();
    }
    void PacketArrived(IConnectionInterface*, int handle, const void* buffer, int length) override {
        std::lock_guard lock(recordLock_);
        // The bytes are copied within the callback, so the record does not depend on how long the
        // caller's buffer lives.
        packets_.push_back(
            {handle, std::string(static_cast<const char*>(buffer), static_cast<size_t>(length)),
             std::this_thread::get_id(), std::chrono::steady_clock::now()});
        changed_.notify_all();
    }

    // The count is a total since construction, not the number of new events: after one
    // reconnection a test waits for 2. An event that came before the call counts too, so it cannot
    // be missed. Returns false if the time runs out. The other two waits work alike.
    bool waitEstablished(int count, std::chrono::milliseconds within = std::chrono::seconds(5)) {
        std::unique_lock lock(recordLock_);
        return changed_.wait_for(lock, within, [&] { return established_ >= count; });
    }
    bool waitClosed(int count, std::chrono::milliseconds within = std::chrono::seconds(5)) {
        std::unique_lock lock(recordLock_);
        return changed_.wait_for(lock, within, [&] { return closed_ >= count; });
    }
    bool waitPackets(size_t count, std::chrono::milliseconds within = std::chrono::seconds(5)) {
        std::unique_lock lock(recordLock_);
        return changed_.wait_for(lock, within, [&] { return packets_.size() >= count; });
    }
    int established() {
        std::lock_guard lock(recordLock_);
        return established_;
    }
    int closed() {
        std::lock_guard lock(recordLock_);
        return closed_;
    }
    // Returns a copy, so the caller can walk through it while further packets arrive.
    std::vector<Packet> packets() {
        std::lock_guard lock(recordLock_);
        return packets_;
    }
    // How many packets had arrived when the latest LinkClosed came.
    size_t packetsAtClose() {
        std::lock_guard lock(recordLock_);
        return packetsAtClose_;
    }
    std::thread::id eventThread() {
        std::lock_guard lock(recordLock_);
        return eventThread_;
    }

private:
    std::mutex recordLock_; // guards every record below
    // Notified on every change, with each waiter testing its own condition again, so one variable
    // serves all three kinds of wait.
    std::condition_variable changed_;
    int established_ = 0;
    int closed_ = 0;
    std::vector<Packet> packets_;
    size_t packetsAtClose_ = 0;
    std::thread::id eventThread_;
};

// A configuration as the program writes it for a loopback server.
inline Z4Ptr<IConfigInterface> loopbackConfig(uint16_t port,
                                              const std::string& loginName = "10001_H_77",
                                              const std::string& heartbeat = "30") {
    auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    config->SetTextValue("z4sdk", "servers", ("127.0.0.1:" + std::to_string(port)).c_str());
    config->SetTextValue("z4sdk", "login_name", loginName.c_str());
    config->SetIntValue("z4sdk", "lang", 1033);
    config->SetIntValue("z4sdk", "send_queue_size", 1000);
    config->SetTextValue("z4sdk", "heartbeat_time", heartbeat.c_str());
    return config;
}

// A request message with a body as the program sends one.
inline std::string requestBytes(int functionNo, const std::string& body) {
    auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    msg->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    msg->ItemByTag(8)->SetItemRaw(body.data(), static_cast<int>(body.size()));
    int length = 0;
    const void* bytes = msg->PacketBytes(&length);
    // The string is built before msg goes out of scope, so the result does not depend on the
    // message's storage.
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(length));
}

// An echo server: every request is answered with its body turned into an answer
// carrying return code 0 and the body prefixed with "re:".
inline void answerByEcho(Z4Server& server) {
    // The handler keeps a reference to the server, which therefore has to outlive every call of
    // it.
    server.setMessageHandler([&server](Z4LinkId link, uint32_t handle, std::string_view packet) {
        auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        // A packet that does not load gets no answer at all, so the client sees a missing reply
        // and not an error code.
        if (msg->LoadPacket(packet.data(), static_cast<int>(packet.size())) != 0)
            return;
        int size = 0;
        const char* body = static_cast<const char*>(msg->ItemByTag(8)->ItemRaw(&size, 0));
        // Built before the message is turned round and item 8 overwritten, because body points to
        // data obtained from that item. A body of "ab" becomes "re:ab".
        const std::string answerBody = "re:" + std::string(body, static_cast<size_t>(size));
        msg->TurnIntoAnswer();
        msg->ItemByTag(7)->SetItemInt(0, 0);
        msg->ItemByTag(8)->SetItemRaw(answerBody.data(), static_cast<int>(answerBody.size()));
        int length = 0;
        const void* bytes = msg->PacketBytes(&length);
        // The view points at bytes obtained from msg, which stays alive until the handler returns.
        server.answer(
            link, handle,
            std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(length)));
    });
}

// The body of item 8 of a received message.
inline std::string bodyOf(const void* buffer, int length) {
    auto msg = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    // A marker instead of an empty string, so a broken message cannot be taken for one with an
    // empty body.
    if (msg->LoadPacket(buffer, length) != 0)
        return "<bad packet>";
    int size = 0;
    const char* body = static_cast<const char*>(msg->ItemByTag(8)->ItemRaw(&size, 0));
    return std::string(body, static_cast<size_t>(size));
}

// A loopback configuration whose link goes through a proxy; an empty type leaves the
// proxy's type unset, an empty user its credentials.
inline Z4Ptr<IConfigInterface> proxiedConfig(uint16_t serverPort, const char* type,
                                             uint16_t proxyPort, const char* user,
                                             const char* password) {
    auto config = loopbackConfig(serverPort);
    // The first character is read without a null check, so type and user must be strings, if need
    // be empty ones.
    if (*type)
        config->SetTextValue("proxy", "proxy_type", type);
    config->SetTextValue("proxy", "ip", "127.0.0.1");
    config->SetIntValue("proxy", "port", proxyPort);
    // Without a user the password is left out too, even if one was passed.
    if (*user) {
        config->SetTextValue("proxy", "user_name", user);
        config->SetTextValue("proxy", "password", password);
    }
    return config;
}

// The body an echo server answers to a request sent over the link; empty when no answer
// came.
inline std::string echoOver(IConnectionInterface& connection, const std::string& body) {
    const std::string request = requestBytes(1500, body);
    // The handle ties the two calls together: ReceivePacket is asked for the answer to this very
    // request.
    const int handle = connection.SendPacket(request.data(), static_cast<int>(request.size()),
                                             Z4_SEND_WAIT_ANSWER);
    void* buffer = nullptr;
    int length = 0;
    // Against answerByEcho a good answer starts with "re:", so an empty result there means that
    // none came, even for an empty request body.
    return connection.ReceivePacket(handle, &buffer, &length, 5000, 0) == 0 ? bodyOf(buffer, length)
                                                                            : std::string();
}
