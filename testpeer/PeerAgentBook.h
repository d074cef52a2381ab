#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PeerData.h"
#include "PeerOrderBook.h"

// The agent functions of the simulated broker: the agent's combination with its client
// accounts (1017, 1058, 1063 to 1065), its groups and members (1018 to 1024), group
// orders in batches (1026, 1027, 1511, 1524), the new order of a cancel-and-replace
// (1062) and the queries over a list of clients (1540, 1541). Orders go into the order
// book, so returns, queries and fills agree with the client's own view.
//
// Not locked: the peer calls it with its state lock held.
class PeerAgentBook {
public:
    struct Batch {
        int batchNo = 0;
        std::string agent;
        int groupNo = 0;
        int baseType = 2;
        std::string contract;
        std::string bs;
        std::string kp;
        std::string hedge;
        std::string price;
        long long lots = 0;
        std::vector<std::pair<std::string, int>> entrusts; // account, entrust number
    };

    PeerAgentBook(PeerData& data, PeerOrderBook& orders) : data_(data), orders_(orders) {}

    // Nothing for a function that is not an agent function. `fundAccount` is the
    // request's account (the agent's, or a client's for 1058, 1062 and a personal 1026).
    std::optional<PeerOrderBook::Reply> Answer(int functionNo, const std::string& fundAccount,
                                               const std::map<std::string, std::string>& fields);

    const std::vector<Batch>& Batches() const { return batches_; }

    static constexpr int FirstBatchNo = 501;

private:
    using Reply = PeerOrderBook::Reply;
    using Fields = std::map<std::string, std::string>;

    Reply GroupInfo(const std::string& agent);
    Reply ClientCheck(const std::string& client, const Fields& f);
    Reply SetCombination(const std::string& agent, const Fields& f);
    Reply AddClient(const std::string& agent, const Fields& f);
    Reply DeleteClient(const std::string& agent, const Fields& f);
    Reply SetGroup(int functionNo, const std::string& agent, const Fields& f);
    Reply SetMember(int functionNo, const std::string& agent, const Fields& f);
    Reply GroupOrder(const std::string& account, const Fields& f);
    Reply BatchCancel(const std::string& agent, const Fields& f);
    Reply ReplaceOrder(const std::string& client, const Fields& f);
    Reply AgentEntrusts(const std::string& agent, const Fields& f);
    Reply EntrustDetails(const std::string& agent, const Fields& f);
    Reply AccountListQuery(int clientFunction, const Fields& f);

    Batch* FindBatch(int batchNo);

    PeerData& data_;
    PeerOrderBook& orders_;
    std::vector<Batch> batches_;
    int nextBatchNo_ = FirstBatchNo;
    int nextCombineNo_ = 90;
};
