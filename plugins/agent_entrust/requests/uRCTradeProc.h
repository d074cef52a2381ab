#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "AgentRequestSource.h"
#include "CombineOrder.h"
#include "OrderInput.h"

class IAgentAnswerHandlers;
class TBizPacker;
class TBizUnpacker;

// The agent plug-in's request packers: one routine per request, each filling a format-1
// packer with one row. The sender creates the packer, calls the routine, hands the
// buffer to the host and frees the packer. A value the packer refuses raises, so
// nothing is sent.
class TPreParePack {
public:
    // Group information and client check.
    static void PackGroupInfo(TBizPacker& packer, const AgentRequestSource& source);
    static void PackClientCheck(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& clientAccount, const std::string& password,
                                const std::string& storedPassword);
    // Group and member management.
    static void PackGroupAdd(TBizPacker& packer, const AgentRequestSource& source,
                             const std::string& groupNo, const std::string& groupName,
                             const std::string& baseType);
    static void PackGroupModify(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& groupNo, const std::string& groupName,
                                const std::string& baseType);
    static void PackGroupDelete(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& groupNo);
    static void PackMemberAdd(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& groupNo, const std::string& clientAccount,
                              const std::string& ratio, const std::string& orderNo);
    static void PackMemberModify(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& groupNo, const std::string& clientAccount,
                                 const std::string& ratio, const std::string& orderNo);
    static void PackMemberDelete(TBizPacker& packer, const AgentRequestSource& source,
                                 const std::string& groupNo, const std::string& clientAccount);
    // Contract and price checks of one account.
    static void PackCheckCode(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& contractCode, const std::string& account,
                              const std::string& password);
    static void PackCheckPrice(TBizPacker& packer, const AgentRequestSource& source,
                               const std::string& contractCode, const std::string& entrustBs,
                               const std::string& futuresDirection, const std::string& price,
                               const std::string& hedgeType, const std::string& account,
                               const std::string& password);
    // Orders and cancels. The packet of 1004 is also the new order of a
    // cancel-and-replace, sent as 1062.
    static void PackGroupOrder(TBizPacker& packer, const AgentRequestSource& source,
                               const CombineOrder& order);
    static void PackOrder(TBizPacker& packer, const AgentRequestSource& source, OrderInput order,
                          const std::string& batchNo);
    static void PackCancel(TBizPacker& packer, const AgentRequestSource& source,
                           const std::string& entrustNo, const std::string& account,
                           const std::string& password);
    static void PackGroupCancel(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& batchNo);
    // Agent-wide lists.
    static void PackAgentEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                                  const std::string& position);
    static void PackEntrustDetails(TBizPacker& packer, const AgentRequestSource& source,
                                   const std::string& batchNo, const std::string& position,
                                   const std::string& statusFilter);
    // Queries of one client.
    static void PackEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                             const std::string& account, const std::string& password,
                             const std::string& position, const std::string& statusFilter,
                             const std::string& contractCode);
    static void PackDeals(TBizPacker& packer, const AgentRequestSource& source,
                          const std::string& account, const std::string& password,
                          const std::string& position, const std::string& queryMode,
                          const std::string& contractCode);
    static void PackFunds(TBizPacker& packer, const AgentRequestSource& source,
                          const std::string& account, const std::string& password);
    static void PackPositions(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& account, const std::string& password,
                              const std::string& position, const std::string& contractCode,
                              bool actionFlag, const std::string& tradingCode);
    static void PackMoneyFlow(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& account, const std::string& password,
                              const std::string& position);
    // Queries of a list of clients.
    static void PackGroupEntrusts(TBizPacker& packer, const AgentRequestSource& source,
                                  const std::string& accountList, const std::string& position,
                                  const std::string& statusFilter, const std::string& contractCode);
    static void PackGroupDeals(TBizPacker& packer, const AgentRequestSource& source,
                               const std::string& accountList, const std::string& position,
                               const std::string& queryMode, const std::string& contractCode);
    // Bills. `billType` 0 daily, anything else monthly; `date` YYYYMMDD.
    static void PackBillQuery(TBizPacker& packer, const AgentRequestSource& source,
                              const std::string& account, const std::string& password, int billType,
                              std::int32_t date, std::int32_t secondDate, int monthlyQueryType);
    static void PackBillConfirm(TBizPacker& packer, const AgentRequestSource& source,
                                const std::string& account, const std::string& password,
                                const std::string& date);

    // The status filter every entrust query sends when it is given none.
    static constexpr const char* AllStatuses = "0123456789CD";
};

// Hands each answer of the plug-in's requests to the handler of its function number.
class TProcessRecvData {
public:
    // UI thread. `marker` is the replaced order's entrust number for 1062 and 0 for every
    // other function; `time` is when the answer was queued. A function without a
    // handler is dropped.
    static void DispatchAnswer(IAgentAnswerHandlers& handlers, int functionNo, int returnCode,
                               TBizUnpacker& reader, int marker, const char* time);
    // The function numbers that have a handler, in table order.
    static std::span<const int> HandledFunctions();
};
