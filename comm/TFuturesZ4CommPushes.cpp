/*
 * Subscribes to and unsubscribes from pushes, with SendSubscription as the common road: it packs
 * the body, adds login name and push type, and gives the message to Transmit for the push slot.
 * The public methods differ in function number, push type and packing function. They return
 * nothing, so a caller cannot tell a sent request from a skipped one.
 */
#include "BizPacket.h"
#include "EsbTags.h"
#include "ICommHost.h"
#include "PushIssueType.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

constexpr int kSubscribe = 620001;
constexpr int kUnsubscribe = 620002;
constexpr int kPushLink = 1;

} // namespace

// Checks the link before packing, so with the push link down the pack function is never run. The
// packer lives until the end of the function, which keeps its buffer valid while the body is set
// and the message transmitted.
void TFuturesZ4Comm::SendSubscription(int functionNo, int pushType, const PackFn& pack) {
    if (!host_.IsLinkUp(kPushLink)) {
        return;
    }
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format2);
    pack(*packer);
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    const std::string loginName = host_.OperatorText(OperatorField::PushLoginName);
    message->ItemByTag(EsbTags::LoginName)->SetItemText(loginName.c_str(), 1);
    message->ItemByTag(EsbTags::PushType)->SetItemInt(pushType, 0);
    message->ItemByTag(EsbTags::SubscriptionBody)
        ->SetItemRaw(packer->GetBuffer(), static_cast<int>(packer->GetLength()));
    Transmit(SlotId::Push, message, Z4_SEND_ASYNC);
}

void TFuturesZ4Comm::SubscribeTradeReturns(const std::string& account, const std::string& branch) {
    if (!account.empty()) {
        SendSubscription(kSubscribe, PushIssueType::TradeReturns, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeTradeReturns(p, account, branch);
        });
    }
}

void TFuturesZ4Comm::SubscribeSystemMessages(const std::string& account,
                                             const std::string& branch) {
    if (!account.empty()) {
        SendSubscription(kSubscribe, PushIssueType::SystemMessages, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeSystemMessages(p, account, branch);
        });
    }
}

void TFuturesZ4Comm::SubscribeConditionPushes(const std::string& account,
                                              const std::string& branch) {
    if (!account.empty()) {
        SendSubscription(kSubscribe, PushIssueType::ConditionPushes, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeConditionPushes(p, account, branch);
        });
    }
}

// Packs the whole list into a single request instead of sending one per account; an empty list
// sends nothing.
void TFuturesZ4Comm::SubscribeAccountsTradeReturns(const std::vector<std::string>& accounts) {
    if (!accounts.empty()) {
        SendSubscription(kSubscribe, PushIssueType::TradeReturns, [&](TBizPacker& p) {
            TPreParePack::PackSubscribeAccountsTradeReturns(p, accounts);
        });
    }
}

// The push type is used twice, in the message's own item and in the packed body, so both name the
// same kind of push. It has to match the type the contract was subscribed with.
void TFuturesZ4Comm::UnsubscribeContract(const std::string& code, int pushType) {
    if (!code.empty()) {
        SendSubscription(kUnsubscribe, pushType,
                         [&](TBizPacker& p) { TPreParePack::PackQuoteCode(p, code, pushType); });
    }
}
