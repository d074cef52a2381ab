#include "AnswerRouting.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kPush = 620003;
constexpr int kServerCheck = 620000;
constexpr int kSubscribe = 620001;
constexpr int kUnsubscribe = 620002;
// The login is only sent synchronously: an answer to it on this road is a late one
// whose waiter gave up and must never count as accepted.
constexpr int kSynchronousOnly = 200;

constexpr std::array kAgentAnswerFilter{452,  1051, 1052, 1053, 1063, 1064,   1065,
                                        1505, 1507, 1510, 1525, 1527, 620200, 620201};

} // namespace

bool AnswerRouting::InAgentAnswerFilter(int functionNo) {
    return std::find(kAgentAnswerFilter.begin(), kAgentAnswerFilter.end(), functionNo) !=
           kAgentAnswerFilter.end();
}

AnswerRouting::Route AnswerRouting::Decide(const Facts& facts, const ReceiveModes& modes) {
    Route route;
    if (facts.returnCode == -1) {
        route.outcome = Outcome::ShowErrorText;
        return route;
    }
    if (facts.returnCode == 1) {
        route.outcome = Outcome::ShowNotForwarded;
        return route;
    }
    route.serverLogCheck = true;
    if (facts.marker == kConditionMarker) {
        if (modes.clientConditionBound) {
            route.outcome = Outcome::ClientCondition;
            route.queryFund = modes.realPLBound && facts.functionNo == 1004;
            return route;
        }
        if (modes.serverConditionBound) {
            route.outcome = Outcome::ServerCondition;
            return route;
        }
    }
    if (facts.functionNo == kPush) {
        route.outcome = Outcome::Push;
        return route;
    }
    if (facts.functionNo == kServerCheck && facts.packetType == 0) {
        route.outcome = Outcome::ServerCheck;
        return route;
    }
    if (facts.functionNo == kSubscribe || facts.functionNo == kUnsubscribe) {
        route.outcome = Outcome::SubscriptionAnswer;
        return route;
    }
    if (modes.batchOrderBound && facts.marker == kBatchMarker) {
        route.outcome = Outcome::BatchOrder;
        route.queryFund = modes.realPLBound && facts.functionNo == 1050;
        return route;
    }
    if (modes.realPLBound && facts.marker == kRealPLMarker) {
        route.outcome = Outcome::RealPL;
        return route;
    }
    if (modes.tradeCardBound && facts.marker == kTradeCardMarker) {
        route.outcome = Outcome::TradeCard;
        return route;
    }
    route.outcome = Outcome::Ordinary;
    if (modes.entrustPluginLoaded && (modes.agentMode || modes.generalMode)) {
        route.entrustPlugin = true;
        route.wholeMessageToPlugin = facts.functionNo == 1062;
    }
    if (modes.agentMode && !modes.miniWindowExists)
        route.answerWorker = InAgentAnswerFilter(facts.functionNo);
    else
        route.answerWorker = true;
    if (facts.functionNo == kSynchronousOnly)
        route.answerWorker = false;
    route.queryFund = modes.realPLBound && modes.generalMode && facts.functionNo == 1055;
    return route;
}
