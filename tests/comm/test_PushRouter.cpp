/*
 * Checks which receivers PushRouter passes each kind of push to, and in what order.
 * RecordingReceiveHost implements both interfaces the router needs and is therefore passed to it
 * twice; it writes most calls as short text lines into one list. A test sets the ReceiveModes,
 * builds the router, feeds it a record and compares the whole list, so an extra, absent or
 * reordered call fails. The order status callback is kept apart in its own fields, which the last
 * test reads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FixedText.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "PushRouter.h"

namespace {

// Each line holds the receiver's name, then the byte length and the code, kind or flag it was
// given. The record's contents are not kept, except for the text of a system message.
class RecordingReceiveHost : public IPushTargets, public IReceiveForwarding {
public:
    int account = 8001;
    std::vector<std::string> calls;

    int FundAccountNumber() const override { return account; }
    void ForwardToEntrustPlugin(const void*, int length, int code, int flag) override {
        calls.push_back("plugin " + std::to_string(length) + " " + std::to_string(code) + " " +
                        std::to_string(flag));
    }
    void ForwardToClientCondition(const void*, int length, int kind) override {
        calls.push_back("clientcond " + std::to_string(length) + " " + std::to_string(kind));
    }
    void ServerConditionAnswer(const void*, int, int, int) override {
        calls.push_back("servercond");
    }
    void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                       int flag) override {
        // Indexed by the enum's numeric value, so the names must stay in the order of
        // OutsideLibrary, with values 0 to 2.
        const char* names[] = {"batch", "pl", "card"};
        calls.push_back(std::string(names[static_cast<int>(library)]) + " " +
                        (data ? std::to_string(length) : std::string("nodata")) + " " +
                        std::to_string(code) + " " + std::to_string(flag));
    }
    void EnqueueQuote(const void*, int length, QueueKind kind) override {
        calls.push_back("quoteworker " + std::to_string(length) + " " +
                        std::to_string(static_cast<int>(kind)));
    }
    void EnqueueBack(const void*, int length, QueueKind kind) override {
        calls.push_back("backworker " + std::to_string(length) + " " +
                        std::to_string(static_cast<int>(kind)));
    }
    void AppendSystemMessage(const QString& entry) override {
        calls.push_back("sysmsg " + entry.toStdString());
    }
    void OrderStatusPushed(std::int32_t entrustNo, const OrderMatchKey& key, char status) override {
        pushedNo = entrustNo;
        pushedKey = key;
        pushedStatus = status;
    }
    // Not added to calls, so the expected lists for status returns need no entry for it.
    std::int32_t pushedNo = 0;
    OrderMatchKey pushedKey;
    char pushedStatus = 0;
};

struct ReturnCase {
    const char* name;
    bool fill;
    int recordAccount;
    bool agent, clientCond, card, batch, batchPage;
    std::vector<std::string> calls;
};

TEST(PushRouter, ReturnsTakeTheRoadOfTheirAccountAndMode) {
    // An own return goes to the back worker, with kind 2 for a status and 3 for a fill. A record
    // of another account, or any account's status in agent mode, goes to the plugin instead, with
    // flag 0 for a status and 1 for a fill. The card gets the own fill but not the foreign one,
    // and the batch library is called only when it is bound and its page is active.
    const ReturnCase cases[] = {
        {"own status return", false, 8001, false, false, false, false, false, {"backworker 248 2"}},
        {"status of another account",
         false,
         9,
         false,
         false,
         false,
         false,
         false,
         {"plugin 248 -2009 0"}},
        {"status in agent mode",
         false,
         8001,
         true,
         false,
         false,
         false,
         false,
         {"plugin 248 -2009 0"}},
        {"own fill with card",
         true,
         8001,
         false,
         false,
         true,
         false,
         false,
         {"backworker 248 3", "card 248 -2009 3"}},
        {"foreign fill with card and client condition",
         true,
         7,
         false,
         true,
         true,
         false,
         false,
         {"plugin 248 -2009 1", "clientcond 248 3"}},
        {"own status, batch page",
         false,
         8001,
         false,
         false,
         false,
         true,
         true,
         {"backworker 248 2", "batch nodata -2009 5"}},
        {"batch bound but other page",
         false,
         8001,
         false,
         false,
         false,
         true,
         false,
         {"backworker 248 2"}},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReceiveHost host;
        ReceiveModes modes;
        modes.agentMode = c.agent;
        modes.clientConditionBound = c.clientCond;
        modes.tradeCardBound = c.card;
        modes.batchOrderBound = c.batch;
        modes.batchPageActive = c.batchPage;
        // The modes are complete before the router is built. The 5 given here is also the last
        // number expected in the batch page case.
        PushRouter router(host, host, modes, 5);
        if (c.fill) {
            // Value-initialized, so every field but the account is zero.
            TTradeBackData record{};
            record.fundAccount = c.recordAccount;
            router.OnTradeBack(record);
        } else {
            TEntrustBackData record{};
            record.fundAccount = c.recordAccount;
            router.OnEntrustBack(record);
        }
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(PushRouter, QuotesGoToTheWorkerAndEveryBoundReceiver) {
    RecordingReceiveHost host;
    ReceiveModes modes;
    modes.entrustPluginLoaded = true;
    modes.clientConditionBound = true;
    modes.batchOrderBound = true;
    modes.batchWantsQuotes = true;
    PushRouter router(host, host, modes, 0);
    router.OnQuote(THqData{});
    router.OnArbitQuote(TArbitHqData{});
    router.OnConditionPush(TConditionPushData{});
    router.OnSystemMessage(QStringLiteral("1text"));
    // The quote reaches four receivers, worker first. The combination quote skips the plugin and
    // the batch library although both are switched on, and the condition push goes to the back
    // worker alone although client condition is bound. The 1036 bytes are the full condition
    // record.
    const std::vector<std::string> expected{
        "quoteworker 312 0", "plugin 312 -2005 0", "clientcond 312 0",  "batch 312 -2005 0",
        "quoteworker 128 1", "clientcond 128 1",   "backworker 1036 7", "sysmsg 1text"};
    EXPECT_EQ(host.calls, expected);
}

// A status push names its order by what the sender noted of it: the record's GBK side
// and open/close texts read as buy and open, whatever the side.
TEST(PushRouter, AStatusPushNamesItsOrdersSideAndOpenClose) {
    struct Case {
        const char* side;
        const char* openClose;
        bool buy, open;
    };
    // The texts mean buy or sell, and open, close or close today. Both closing texts must give
    // open = false, so the last row guards against a match on the plain closing text alone.
    const Case cases[] = {{"买入", "开仓", true, true},
                          {"卖出", "开仓", false, true},
                          {"买入", "平仓", true, false},
                          {"卖出", "平今仓", false, false}};
    for (const Case& c : cases) {
        RecordingReceiveHost host;
        const ReceiveModes modes;
        PushRouter router(host, host, modes, 0);
        TEntrustBackData record{};
        record.entrustNo = 2104;
        // Equals the host's own account number, so this is an own status return.
        record.fundAccount = 8001;
        record.entrustAmount = 3;
        record.status = '6';
        FixedText::write(record.contractCode, "m2501");
        FixedText::write(record.directionText, c.side);
        FixedText::write(record.openCloseText, c.openClose);
        router.OnEntrustBack(record);
        SCOPED_TRACE(std::string(c.side) + c.openClose);
        EXPECT_EQ(host.pushedNo, 2104);
        EXPECT_EQ(host.pushedKey.fundAccount, 8001);
        EXPECT_EQ(host.pushedKey.contract, "m2501");
        EXPECT_EQ(host.pushedKey.buy, c.buy);
        EXPECT_EQ(host.pushedKey.open, c.open);
        // Taken from the record's entrustAmount.
        EXPECT_EQ(host.pushedKey.lots, 3);
        EXPECT_EQ(host.pushedStatus, '6');
    }
}

} // namespace
