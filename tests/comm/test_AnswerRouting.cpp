/*
 * Checks AnswerRouting::Decide against a table of packets and modes, and the agent-mode filter
 * against a list of function numbers. A table row gives a marker, a bit mask of bound libraries
 * and modes and the packet's numbers, then the expected outcome and five flags. One loop turns the
 * mask into ReceiveModes, calls Decide and compares each part of the route. Rows share no state,
 * so their order does not matter and a new case is one more row.
 */
#include <gtest/gtest.h>

#include "AnswerRouting.h"

namespace {

using Outcome = AnswerRouting::Outcome;

// Distinct powers of two, so a row can combine them with |: Plugin | General is 32 + 128 = 160. A
// new value must be the next free power, or it would switch on another mode too.
enum Lib : unsigned {
    None = 0,
    ClientCond = 1,
    ServerCond = 2,
    Batch = 4,
    RealPL = 8,
    Card = 16,
    Plugin = 32,
    Agent = 64,
    General = 128,
    Mini = 256,
};

// Turns a mask into the struct that Decide takes; a non-zero bit becomes true. 160 sets
// entrustPluginLoaded and generalMode and leaves the other seven false. A new Lib value has no
// effect until it gets a line here.
ReceiveModes ModesOf(unsigned bits) {
    ReceiveModes modes;
    modes.clientConditionBound = bits & ClientCond;
    modes.serverConditionBound = bits & ServerCond;
    modes.batchOrderBound = bits & Batch;
    modes.realPLBound = bits & RealPL;
    modes.tradeCardBound = bits & Card;
    modes.entrustPluginLoaded = bits & Plugin;
    modes.agentMode = bits & Agent;
    modes.generalMode = bits & General;
    modes.miniWindowExists = bits & Mini;
    return modes;
}

// Rows are filled by position, so two swapped flags still compile and only change what is
// expected.
struct Case {
    const char* name;
    int marker;
    unsigned modes;
    int functionNo;
    int returnCode;
    int packetType;
    Outcome outcome;
    // In the table serverLog is false only for the two rows that show a text and stop there. whole
    // is true only beside plugin, and worker only beside Outcome::Ordinary, though an ordinary
    // answer may still miss the worker, as function 200 does.
    bool serverLog, queryFund, plugin, whole, worker;
};

// Taken from AnswerRouting itself, so the rows follow if a marker's value changes there.
constexpr int kCond = AnswerRouting::kConditionMarker;
constexpr int kBatch = AnswerRouting::kBatchMarker;
constexpr int kPL = AnswerRouting::kRealPLMarker;
constexpr int kCard = AnswerRouting::kTradeCardMarker;

// marker x bound libraries x mode x function
const Case kCases[] = {
    {"error text only", kCond, ClientCond | Plugin | General, 1004, -1, 1, Outcome::ShowErrorText,
     false, false, false, false, false},
    {"not forwarded only", kBatch, Batch, 1050, 1, 1, Outcome::ShowNotForwarded, false, false,
     false, false, false},
    {"condition to client library", kCond, ClientCond | ServerCond, 1004, 0, 1,
     Outcome::ClientCondition, true, false, false, false, false},
    {"condition 1004 with PL asks funds", kCond, ClientCond | RealPL, 1004, 0, 1,
     Outcome::ClientCondition, true, true, false, false, false},
    {"condition to server library", kCond, ServerCond, 1004, 0, 1, Outcome::ServerCondition, true,
     false, false, false, false},
    {"condition unbound goes on", kCond, None, 1004, 0, 1, Outcome::Ordinary, true, false, false,
     false, true},
    {"push", 0, None, 620003, 0, 1, Outcome::Push, true, false, false, false, false},
    {"server check request", 0, None, 620000, 0, 0, Outcome::ServerCheck, true, false, false, false,
     false},
    {"server check of another type is an answer", 0, None, 620000, 0, 1, Outcome::Ordinary, true,
     false, false, false, true},
    {"subscription answer", 0, None, 620001, 0, 1, Outcome::SubscriptionAnswer, true, false, false,
     false, false},
    {"unsubscription answer", 0, None, 620002, 0, 1, Outcome::SubscriptionAnswer, true, false,
     false, false, false},
    {"batch", kBatch, Batch, 1004, 0, 1, Outcome::BatchOrder, true, false, false, false, false},
    {"batch 1050 with PL asks funds", kBatch, Batch | RealPL, 1050, 0, 1, Outcome::BatchOrder, true,
     true, false, false, false},
    {"batch marker unbound goes on", kBatch, RealPL | Plugin | General, 1055, 0, 1,
     Outcome::Ordinary, true, true, true, false, true},
    {"real PL", kPL, RealPL, 1500, 0, 1, Outcome::RealPL, true, false, false, false, false},
    {"real PL marker unbound", kPL, None, 1500, 0, 1, Outcome::Ordinary, true, false, false, false,
     true},
    {"trade card", kCard, Card, 1500, 0, 1, Outcome::TradeCard, true, false, false, false, false},
    {"plain answer", 0, None, 1004, 0, 1, Outcome::Ordinary, true, false, false, false, true},
    {"plug-in loaded but no mode", 0, Plugin, 1004, 0, 1, Outcome::Ordinary, true, false, false,
     false, true},
    {"general mode to plug-in and worker", 0, Plugin | General, 1004, 0, 1, Outcome::Ordinary, true,
     false, true, false, true},
    {"1062 whole message to plug-in", 0, Plugin | General, 1062, 0, 1, Outcome::Ordinary, true,
     false, true, true, true},
    {"agent mode filters the worker", 0, Plugin | Agent, 1004, 0, 1, Outcome::Ordinary, true, false,
     true, false, false},
    {"agent mode passes a listed function", 0, Plugin | Agent, 1510, 0, 1, Outcome::Ordinary, true,
     false, true, false, true},
    {"agent mode passes 620201", 0, Agent, 620201, 0, 1, Outcome::Ordinary, true, false, false,
     false, true},
    {"agent mode with mini window passes all", 0, Plugin | Agent | Mini, 1004, 0, 1,
     Outcome::Ordinary, true, false, true, false, true},
    {"1055 in general mode with PL asks funds", 0, RealPL | General, 1055, 0, 1, Outcome::Ordinary,
     true, true, false, false, true},
    {"1055 without general mode", 0, RealPL, 1055, 0, 1, Outcome::Ordinary, true, false, false,
     false, true},
    {"late login answer reaches no worker", 0, None, 200, 0, 1, Outcome::Ordinary, true, false,
     false, false, false},
};

TEST(AnswerRouting, Table) {
    for (const Case& c : kCases) {
        // Adds the row's name to a failure, since the line number is the same for every row.
        SCOPED_TRACE(c.name);
        // The packet's order differs from the row's: return code, function, type, then marker. The
        // "push" row becomes {0, 620003, 1, 0}.
        const auto route = AnswerRouting::Decide(
            {c.returnCode, c.functionNo, c.packetType, c.marker}, ModesOf(c.modes));
        // EXPECT rather than ASSERT, so one run shows each wrong part of a route and goes on to
        // the next rows.
        EXPECT_EQ(route.outcome, c.outcome);
        EXPECT_EQ(route.serverLogCheck, c.serverLog);
        EXPECT_EQ(route.queryFund, c.queryFund);
        EXPECT_EQ(route.entrustPlugin, c.plugin);
        EXPECT_EQ(route.wholeMessageToPlugin, c.whole);
        EXPECT_EQ(route.answerWorker, c.worker);
    }
}

// Fourteen numbers must be in the filter and seven others out. Those outside include close
// neighbours, such as 451 beside 452 and 620202 after 620201, so a filter written as a range would
// fail.
TEST(AnswerRouting, AgentFilterHoldsExactlyTheFourteenFunctions) {
    const int listed[] = {452,  1051, 1052, 1053, 1063, 1064,   1065,
                          1505, 1507, 1510, 1525, 1527, 620200, 620201};
    for (int functionNo : listed)
        EXPECT_TRUE(AnswerRouting::InAgentAnswerFilter(functionNo)) << functionNo;
    for (int functionNo : {0, 451, 1050, 1054, 1062, 1506, 620202})
        EXPECT_FALSE(AnswerRouting::InAgentAnswerFilter(functionNo)) << functionNo;
}

} // namespace
