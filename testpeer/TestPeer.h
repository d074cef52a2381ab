#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "PeerAgentBook.h"
#include "PeerBank.h"
#include "PeerConditionBook.h"
#include "PeerData.h"
#include "PeerOrderBook.h"
#include "PeerPushes.h"
#include "PeerTradeBook.h"

class Z4Server;
struct Z4HandshakeInfo;
struct Z4HandshakeDecision;

// The simulated broker's middleware server: a trade server and a push server on
// loopback. It checks the login name and the safe level of each link, answers the
// server functions of login and start-up from its book, echoing the routing marker
// and the handle, and lets a test script refusals, delays, drops and return codes.
// The push server keeps each link's subscriptions and pushes quotes from a simulated
// market, order and fill returns, system messages and condition-order pushes.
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
        std::uint64_t link = 0;
        int pushType = 0;           // item 53
        std::string namedLoginName; // item 10 of a subscription
        std::string body;           // item 8, or item 54 of a subscription
    };
    // Link faults to rehearse. The order faults hit every order (functions 1004, 1026,
    // 1055 and 1062) that arrives while they are set, after the first `passOrders`.
    struct Faults {
        bool dropOnOrder = false;   // the trade link drops as the order arrives: nothing booked
        bool swallowOrder = false;  // the order is neither booked nor answered
        bool swallowAnswer = false; // booked and its returns pushed, but never answered
        // The peer then answers, pushes and beats nothing for so long, then answers the order.
        std::chrono::milliseconds freezeOnOrder{0};
        // So long after SetFaults both servers close: every link drops, none is taken.
        std::chrono::milliseconds closeAfter{0};
        // So many orders go through untouched before the order faults hit: the order a
        // program sends on its own once an order of its user's has filled meets them.
        int passOrders = 0;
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
    // Replaces the faults set before; a close not yet due is called off.
    void SetFaults(const Faults& faults);
    void ClearReactions();

    // The requests in their order, each once the peer has acted on it (booked it,
    // subscribed the link, refused it, left it unanswered) but before its answer left;
    // at least the latest 4096 are kept.
    std::vector<Request> Received() const;
    // Waits until the peer has acted on `count` requests of the function; false at the
    // time-out.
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
        std::vector<PeerOrderBook::ReturnEvent> returns;      // pushed after the answer
        std::vector<PeerConditionBook::Push> conditionPushes; // likewise
    };
    // Also pushes the returns the request caused to their subscribers.
    Answer AnswerFor(const Request& request);
    // The book of orders, positions and money behind the order functions, the
    // account queries and the market.
    PeerOrderBook& Orders() { return orders_; }
    // The server condition orders (functions 1090 to 1092).
    PeerConditionBook& Conditions() { return conditions_; }
    // The agents' combinations, groups and group orders. Read it while no request runs.
    const PeerAgentBook& Agents() const { return agents_; }
    // The agents' batches, safe to read while requests are answered.
    std::vector<PeerAgentBook::Batch> AgentBatches() const;
    // The bank side: transfer banks, bookings, transfers and bills. Read it only
    // while no request is being answered (between a test's steps).
    const PeerBank& bank() const { return bank_; }
    // The password the bank of an account's transfer bank expects; false when the
    // account has no such bank.
    bool SetBankPassword(const std::string& fundAccount, const std::string& bankNo,
                         const std::string& password);

    // The market behind the quote pushes. A rate above 0 steps it that many times a
    // second (each subscribed code gets as many quotes); 0 leaves it to StepMarket.
    void SetQuoteRate(double stepsPerSecond);
    void SeedMarket(std::uint32_t seed);
    // One step of every price walk: quotes to their subscribers, then the fills of
    // the orders the new prices cross with their status and fill returns.
    void StepMarket();
    // The same with one contract moved to a price; false for an unknown code.
    bool SetMarketPrice(const std::string& code, double price);
    // While held, a fill pushes its status return alone and keeps its deal return, as
    // when a counter's deal return lags; ending the hold pushes the kept ones in order.
    void HoldDealReturns(bool hold);
    // The same for the status returns, as when a counter's order-status push lags behind
    // the answers: the orders' book and queries already show what the kept ones tell.
    void HoldStatusReturns(bool hold);
    // `steps` steps of the market as fast as the push links take the quotes: a link
    // whose send queue is full is waited for, not skipped. Gives the quote records
    // pushed.
    std::size_t PushQuoteBurst(std::size_t steps);
    // Pushes to the links that subscribed the account (or "0") of the branch; gives
    // the number of links pushed to.
    std::size_t PushSystemMessage(int level, const std::string& text,
                                  const std::string& account = "0", int branch = 0);
    std::size_t PushConditionPush(const std::string& account, int branch, int type, int dataType,
                                  int conditionSysNo, const std::string& raw);
    // Subscriptions the push links hold now.
    std::size_t SubscriptionCount() const;

private:
    Z4HandshakeDecision CheckHandshake(bool pushLink, const Z4HandshakeInfo& info);
    void OnMessage(bool pushLink, std::uint64_t link, std::uint32_t handle,
                   std::string_view packet);
    bool SendServerCheck(std::uint64_t link);
    // The server's link-up event comes before the link takes pushes: the checks
    // go out from a thread of their own once the link accepts them.
    void RunServerChecks(std::stop_token stop);
    std::optional<Reaction> ReactionFor(int functionNo) const;
    // False when the order is not to be answered.
    bool ApplyOrderFaults(Z4Server& server, std::uint64_t link, const Request& request);
    void Freeze(std::chrono::milliseconds length);
    void WaitOutFreeze();
    bool Frozen();
    void CloseAfter(std::stop_token stop, std::chrono::milliseconds after);

    Answer Respond(const Request& request);
    Answer Login(const Request& request);
    Answer ForAccount(const Request& request);
    // The push server's own functions: subscriptions and quote snapshots.
    std::optional<Answer> PushRequest(const Request& request);
    // Gives the quote records pushed; with `waitForRoom` a full send queue is waited
    // for while its link lasts.
    std::size_t PushQuotes(bool waitForRoom = false);
    void PushReturns(const std::vector<PeerOrderBook::ReturnEvent>& events);
    void PushReturnsNow(const std::vector<PeerOrderBook::ReturnEvent>& events);
    void PushConditions(const std::vector<PeerConditionBook::Push>& pushes);
    // The conditions the market's prices meet now place their orders.
    void TriggerConditions();
    std::size_t PushToAccount(int pushType, const std::string& account, int branch,
                              const std::string& body);
    void RunMarket(std::stop_token stop, double stepsPerSecond);

    PeerData data_;
    PeerOrderBook orders_;
    PeerConditionBook conditions_;
    PeerAgentBook agents_{data_, orders_};
    PeerPushes pushes_;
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
    PeerBank bank_;
    std::deque<std::shared_ptr<const Request>> received_;
    std::vector<std::string> serverCheckAnswers_;
    std::set<std::uint64_t> answeredChecks_;
    int refusedHandshakes_ = 0;

    // Guards the links still waiting for their server check.
    std::mutex pendingChecksLock_;
    std::condition_variable_any pendingChecksChanged_;
    std::vector<std::uint64_t> pendingChecks_;
    std::jthread serverChecker_;
    // Guards the hold of the deal returns and the ones held.
    std::mutex heldDealsLock_; // guards the holds and the kept returns
    bool holdDeals_ = false;
    std::vector<PeerOrderBook::ReturnEvent> heldDeals_;
    bool holdStatuses_ = false;
    std::vector<PeerOrderBook::ReturnEvent> heldStatuses_;
    // Guards the faults, the freeze and the stop that ends a freeze early.
    std::mutex faultsLock_;
    std::condition_variable_any freezeEnded_;
    Faults faults_;
    std::chrono::steady_clock::time_point frozenUntil_{};
    bool stopping_ = false;
    std::jthread closer_;
    // Steps the market while a quote rate is set; replaced only by SetQuoteRate.
    std::jthread marketTicker_;
    std::mutex marketTickerLock_;
    // Held while the market moves and while a quote snapshot is made and its answer
    // queued: a snapshot made before a move leaves before that move's pushes, as the
    // link of a server carries its market in order. A client that saw the push of the
    // newer price would otherwise take the older snapshot after it as the newest.
    std::mutex marketOrderLock_;
};
