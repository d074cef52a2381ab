#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PeerData.h"
#include "PeerTradeBook.h"
#include "PeerOrderBook.h"

class Z4Server;
struct Z4HandshakeInfo;
struct Z4HandshakeDecision;

// The simulated broker's middleware server: a trade server and a push server on
// loopback. It checks the login name and the safe level of each link, answers the
// server functions of login and start-up from its book, echoing the routing marker
// and the handle, and lets a test script refusals, delays, drops and return codes.
class TestPeer {
public:
    // How the peer treats the next requests of one function.
    struct Reaction {
        int returnCode =
            0; // -1: error text in item 20; 1: not forwarded; other: error_no/error_info
        std::string errorNo;
        std::string errorInfo;
        std::chrono::milliseconds delay{0};
        bool dropLink = false;
        bool silent = false; // no answer at all
    };
    struct Request {
        bool pushLink = false;
        std::string loginName;
        int functionNo = 0;
        int marker = 0;
        std::string markerText;                    // empty when the request carried no marker
        std::map<std::string, std::string> fields; // first row, UTF-8
    };
    struct SafeLevel {
        std::string level;   // "", "none", "pwd" or "ssl"
        std::string commPwd; // for "pwd"
    };

    static constexpr int BusinessRefusal = 2;

    explicit TestPeer(PeerData data);
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // Before Start: the safe level each server asks of its links.
    void SetSafeLevel(bool pushLink, SafeLevel level);
    // Sends the push server's check to every push link when it comes up.
    void SetServerCheckOnLinkUp(bool send);
    bool Start(std::uint16_t tradePort = 0, std::uint16_t pushPort = 0);
    void Stop();
    std::uint16_t TradePort() const;
    std::uint16_t PushPort() const;

    void SetReaction(int functionNo, Reaction reaction);
    void ClearReactions();

    // The requests in their order; at least the latest 4096 are kept.
    std::vector<Request> Received() const;
    // Waits until `count` requests of the function arrived; false at the time-out.
    bool WaitForRequests(int functionNo, std::size_t count,
                         std::chrono::milliseconds timeout) const;
    // The login names the push server's checks were answered with.
    std::vector<std::string> ServerCheckAnswers() const;
    bool WaitForServerCheckAnswers(std::size_t count, std::chrono::milliseconds timeout) const;
    int RefusedHandshakes() const;
    std::size_t LinkCount(bool pushLink) const;
    void DropLinks(bool pushLink);
    bool SendServerCheck();

    // The answer body of a function for a request, as the peer's book gives it.
    struct Answer {
        int returnCode = 0;
        std::string body;
        std::string errorText;
    };
    Answer AnswerFor(const Request& request);
    // The book of orders and positions behind the order functions.
    PeerOrderBook& Orders() { return orders_; }

private:
    Z4HandshakeDecision CheckHandshake(bool pushLink, const Z4HandshakeInfo& info);
    void OnMessage(bool pushLink, std::uint64_t link, std::uint32_t handle,
                   const std::string& packet);
    bool SendServerCheck(std::uint64_t link);
    // The server's link-up event comes before the link takes pushes: the checks
    // go out from a thread of their own once the link accepts them.
    void RunServerChecks(std::stop_token stop);
    std::optional<Reaction> ReactionFor(int functionNo) const;

    Answer Login(const Request& request);
    Answer ForAccount(const Request& request);

    PeerData data_;
    PeerTradeBook tradeBook_; // guarded by stateLock_
    PeerOrderBook orders_;
    std::unique_ptr<Z4Server> trade_;
    std::unique_ptr<Z4Server> push_;
    SafeLevel tradeLevel_;
    SafeLevel pushLevel_;
    bool serverCheckOnLinkUp_ = true;

    // Guards the book's mutable parts (passwords, identity texts), the scripted
    // reactions and everything recorded.
    mutable std::mutex stateLock_;
    mutable std::condition_variable recorded_;
    std::map<int, Reaction> reactions_;
    std::vector<Request> received_;
    std::vector<std::string> serverCheckAnswers_;
    std::set<std::uint64_t> answeredChecks_;
    int refusedHandshakes_ = 0;

    // Guards the links still waiting for their server check.
    std::mutex pendingChecksLock_;
    std::condition_variable_any pendingChecksChanged_;
    std::vector<std::uint64_t> pendingChecks_;
    std::jthread serverChecker_;
};
