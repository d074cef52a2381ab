#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QString>

#include "OrderInput.h"

struct TEntrustBackData;
struct TTradeBackData;

// One waiting follow-up of the agent window. Texts are fixed, NUL-padded and cut at
// their width; the password stays in memory only.
#pragma pack(push, 1)
struct PendingReplaceOrder {
    std::int16_t
        kind; // 1 batch replace, 2 single replace, 3 reverse open, 4 market reverse, 5 refill
    std::uint32_t start;
    std::int32_t entrustNo; // kinds 3 and 4: the closing order, -1 until known
    char contractCode[13];
    char entrustBs[2];
    char futuresDirection[2];
    char price[16];
    char amount[10]; // "-1": the lots the cancel released
    char hedgeType[2];
    char reserved1[16];
    char reserved2[16];
    char futuresAccount[13];
    std::int32_t batchNo;
    char fundAccount[16];
    char password[16];
};
#pragma pack(pop)
static_assert(sizeof(PendingReplaceOrder) == 136);
static_assert(offsetof(PendingReplaceOrder, contractCode) == 10);
static_assert(offsetof(PendingReplaceOrder, futuresAccount) == 87);
static_assert(offsetof(PendingReplaceOrder, batchNo) == 100);
static_assert(offsetof(PendingReplaceOrder, fundAccount) == 104);

// The outcome of one replaced entrust.
struct ReplaceResult {
    int kind = 0;  // 0 entrust of a batch, 1 single entrust
    int state = 0; // 0 waiting, 1 new order accepted, 2 failed
    int batchNo = 0;
    int entrustNo = 0;
    std::string fundAccount;
    std::string message; // at most 257 bytes
};

// An order cancelled on the user's request, to be put back into the order entry.
struct CancelledOrderFill {
    std::string fundAccount;
    std::string contractCode;
    long long lots = 0;
    bool buy = true;
    std::string openClose; // "1" open, "2" close, "4" close today, other: unchanged
};

// One row of an entrust-list answer (1504, 1524, 1540) as the follow-ups compare it.
struct PendingListRow {
    std::int64_t entrustNo = 0;
    std::int64_t fundAccount = 0;
    std::string status;
    std::string cancelAmount;
    double entrustAmount = 0;
    double businessAmount = 0;
    std::string contractCode;
    std::string futuresAccount;
    std::string entrustBs;
    std::string futuresDirection;
    double price = 0;
    std::string hedgeType;
    std::string exchType;
};

// What the follow-ups ask of the window. Every call comes after the list's lock is let
// go, so a handler may show a box or pump events.
class IAgentPendingHost {
public:
    virtual ~IAgentPendingHost() = default;
    virtual void SendReplaceOrder(const OrderInput& order, int batchNo, int oldEntrustNo) = 0;
    virtual void RequestEntrustDetails(int batchNo) = 0;
    // The client's entrust list, in which a waiting close is found and seen filled.
    virtual void RequestClientEntrusts(const std::string& fundAccount) = 0;
    virtual void SendReverseOpenOrder(const PendingReplaceOrder& record) = 0;
    virtual void FillEntryAfterCancel(const CancelledOrderFill& fill) = 0;
    // flag -1 error, 0 log only, 1 success, -2 a follow-up given up: the host's hint line
    // keeps it until the user acts.
    virtual void HostLog(const std::string& text, int flag) = 0;
    // A failed single replacement (modal, stop icon) and a batch summary (not modal).
    virtual void ShowReplaceFailure(const std::string& text) = 0;
    virtual void ShowBatchSummary(const std::string& text) = 0;
    virtual std::string ClientName(const std::string& fundAccount) const = 0;
};

// The agent window's waiting follow-ups: cancel-and-replace waits for the cancel, a
// reverse operation for its close to fill, a refill for its cancel. A record leaves the
// list before its order is sent, so no order goes out twice; the host is called only
// once the lock is let go.
class AgentPendingOrders {
public:
    static constexpr std::uint32_t kWaitMs = 6000;

    explicit AgentPendingOrders(IAgentPendingHost& host) : host_(host) {}

    static PendingReplaceOrder MakeRecord(int kind, std::uint32_t start, std::int32_t entrustNo);
    // Kinds 3, 4 and 5: no result is kept.
    void Add(const PendingReplaceOrder& record);
    // Kinds 1 and 2, with a result of kind 0 (batch) or 1 (single).
    void AddPendingOrder(const PendingReplaceOrder& record, int resultKind);
    bool Empty() const;
    std::vector<PendingReplaceOrder> Records() const;
    const std::vector<ReplaceResult>& Results() const { return results_; }
    void ClearResults() { results_.clear(); }
    // A reverse operation of the kind waits for the account, contract and closing side.
    bool ReverseWaiting(int kind, const std::string& fundAccount, const std::string& code,
                        const std::string& closingBs) const;

    // The 200 ms check; `now` is the tick count in milliseconds.
    void CheckPendingOrders(std::uint32_t now);
    void OnStatusPush(const TEntrustBackData& push);
    void OnFillPush(const TTradeBackData& push);
    // The server refused a single-account order: a reverse operation waiting for it as its
    // close ends here, with the server's words. False when none waited for it.
    bool EndRefusedClose(const OrderInput& order, const std::string& errorText);
    // The closing orders of waiting reverse operations found in the rows; one per answer.
    void MatchReverseOrders(const std::vector<PendingListRow>& rows);
    void OnListAnswer(const std::vector<PendingListRow>& rows);
    // The 1062 answer of the new order that replaced `oldEntrustNo`.
    void OnReplaceOrderAnswer(int oldEntrustNo, int returnCode, const std::string& errorText,
                              const std::string& batchNo, const std::string& entrustNo);
    void SetReplaceResult(int entrustNo, const std::string& message, bool failed);

    // The server's text before "相关参数" without the 4 characters in front of it; the
    // whole text when it holds no such mark.
    static QString CutBeforeRelatedParams(const QString& text);
    // The log text of a replacement's new order, after the ':'.
    static std::string OrderText(const OrderInput& order);

private:
    using Action = std::function<void()>;
    OrderInput ReplaceOrderOf(const PendingReplaceOrder& record,
                              const std::string& releasedLots) const;
    void QueueReplace(std::vector<Action>& actions, const PendingReplaceOrder& record, int batchNo,
                      const std::string& releasedLots, bool stamped);
    void ShowBatchReplaceResult(int batchNo);
    static void Run(const std::vector<Action>& actions);

    IAgentPendingHost& host_;
    // Guards records_. Recursive: a handler that runs on the owner's stack may add.
    mutable std::recursive_mutex lock_;
    std::vector<PendingReplaceOrder> records_;
    std::vector<ReplaceResult> results_; // UI thread only
};
