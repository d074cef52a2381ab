/*
 * Subscribes accounts to trade returns, system messages and condition pushes by handing a packing
 * routine and a push type to SendPushRequest. An empty account or list sends nothing. The methods
 * return void, so a caller does not learn whether the request went out, for instance when the push
 * link is down.
 */
#include "BizPacket.h"
#include "EsbTags.h"
#include "LinkSide.h"
#include "PushIssueType.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {} // namespace

void TFuturesZ4Comm::SubscribeTradeReturns(const std::string& account, const std::string& branch) {
    if (!account.empty()) {
        SendPushRequest(ServerFunction::Subscribe, PushIssueType::TradeReturns, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeTradeReturns(p, account, branch);
        });
    }
}

void TFuturesZ4Comm::SubscribeSystemMessages(const std::string& account,
                                             const std::string& branch) {
    if (!account.empty()) {
        SendPushRequest(
            ServerFunction::Subscribe, PushIssueType::SystemMessages,
            [&](TBizPacker& p) { TPreParePack::PackSubscribeSystemMessages(p, account, branch); });
    }
}

void TFuturesZ4Comm::SubscribeConditionPushes(const std::string& account,
                                              const std::string& branch) {
    if (!account.empty()) {
        SendPushRequest(
            ServerFunction::Subscribe, PushIssueType::ConditionPushes,
            [&](TBizPacker& p) { TPreParePack::PackSubscribeConditionPushes(p, account, branch); });
    }
}

// One request covers the whole list. It uses the same push type as the single-account form; only
// the packing routine differs.
void TFuturesZ4Comm::SubscribeAccountsTradeReturns(const std::vector<std::string>& accounts) {
    if (!accounts.empty()) {
        SendPushRequest(ServerFunction::Subscribe, PushIssueType::TradeReturns, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeAccountsTradeReturns(p, accounts);
        });
    }
}
