#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A proxy for one client that checks the exact bytes of the client's
// negotiation against a script, answers each step as scripted, and then relays
// the link to a loopback port (or closes when there is none).
class ScriptedProxy {
public:
    struct Step {
        std::string expect;
        std::string reply;
    };

    ScriptedProxy(std::vector<Step> steps, uint16_t relayPort);
    ~ScriptedProxy();
    ScriptedProxy(const ScriptedProxy&) = delete;
    ScriptedProxy& operator=(const ScriptedProxy&) = delete;

    uint16_t port() const { return port_; }
    // The bytes the client sent during the script, up to the first mismatch.
    std::string received();

private:
    void run();
    void relay(int client);

    std::vector<Step> steps_;
    const uint16_t relayPort_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex receivedLock_; // guards received_
    std::string received_;
    std::thread thread_;
};
