/*
 * Decides where an incoming answer goes, from its return code, marker and function number and from
 * the modes now bound. Decide is a chain of tests in which the first match wins, so the order of
 * the tests is the priority. An answer that no test claims is Ordinary and may go to the entrust
 * plug-in and the answer worker together. Nothing is sent or shown here; the caller gets a Route
 * to carry out.
 */
#include "AnswerRouting.h"

#include <algorithm>
#include <array>

#include "ServerFunctions.h"

namespace {

// The login is only sent synchronously: an answer to it on this road is a late one
// whose waiter gave up and must never count as accepted.
constexpr int kSynchronousOnly = ServerFunction::Login;

// In agent mode without the mini window, only these functions reach the answer worker.
constexpr std::array kAgentAnswerFilter{
    ServerFunction::GetTransferAccounts,     ServerFunction::RegisterBooking,
    ServerFunction::WithdrawBooking,         ServerFunction::CancelBooking,
    ServerFunction::SetProxyGroup,           ServerFunction::AddProxyGroupAccount,
    ServerFunction::DeleteProxyGroupAccount, ServerFunction::QueryHistoryEntrusts,
    ServerFunction::QueryHistoryTrades,      ServerFunction::GetMarginSettings,
    ServerFunction::QueryBookings,           ServerFunction::QueryBankAccounts,
    ServerFunction::QuoteSnapshots,          ServerFunction::ArbitQuoteSnapshots};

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
    // Set after the two return-code exits, so the routes for -1 and 1 go without the check and all
    // later ones carry it.
    route.serverLogCheck = true;
    // The client condition comes before the server one when both are bound. With neither bound the
    // marker claims nothing and the answer runs on through the tests below.
    if (facts.marker == kConditionMarker) {
        if (modes.clientConditionBound) {
            route.outcome = Outcome::ClientCondition;
            route.queryFund = modes.realPLBound && facts.functionNo == ServerFunction::PlaceEntrust;
            return route;
        }
        if (modes.serverConditionBound) {
            route.outcome = Outcome::ServerCondition;
            return route;
        }
    }
    if (facts.functionNo == ServerFunction::Push) {
        route.outcome = Outcome::Push;
        return route;
    }
    // A PushCheck with any other packet type is not taken here and can still end as Ordinary.
    if (facts.functionNo == ServerFunction::PushCheck && facts.packetType == 0) {
        route.outcome = Outcome::ServerCheck;
        return route;
    }
    if (facts.functionNo == ServerFunction::Subscribe ||
        facts.functionNo == ServerFunction::Unsubscribe) {
        route.outcome = Outcome::SubscriptionAnswer;
        return route;
    }
    // A marker counts only while its mode is bound; otherwise a batch answer falls through to the
    // later tests.
    if (modes.batchOrderBound && facts.marker == kBatchMarker) {
        route.outcome = Outcome::BatchOrder;
        route.queryFund = modes.realPLBound && facts.functionNo == ServerFunction::BatchEntrust;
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
    // The plug-in flag does not exclude the worker: both can be set for the same answer.
    if (modes.entrustPluginLoaded && (modes.agentMode || modes.generalMode)) {
        route.entrustPlugin = true;
        route.wholeMessageToPlugin = facts.functionNo == ServerFunction::ReplaceEntrust;
    }
    if (modes.agentMode && !modes.miniWindowExists)
        route.answerWorker = InAgentAnswerFilter(facts.functionNo);
    else
        route.answerWorker = true;
    // Must come after the choice above, which would otherwise let a late login answer through to
    // the worker.
    if (facts.functionNo == kSynchronousOnly)
        route.answerWorker = false;
    // Needs both the bound RealPL mode and general mode, and applies to the arbitrage order alone.
    route.queryFund = modes.realPLBound && modes.generalMode &&
                      facts.functionNo == ServerFunction::PlaceArbitEntrust;
    return route;
}
