/*
 * Builds push subscriptions and sends them over the push link without waiting for an answer. Each
 * Subscribe method supplies a packing function and a push type; SendPushSubscription packs the
 * body, wraps it in a message with the login name and sends its bytes. An empty account sends
 * nothing.
 */
#include "BizPacket.h"
#include "EsbTags.h"
#include "GbkText.h"
#include "ICommHost.h"
#include "PushIssueType.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

constexpr int kSubscribe = 620001;

} // namespace

// The pack function is called before this returns, which is why the callers' lambdas may capture
// their arguments by reference.
void TFuturesZ4Comm::SendPushSubscription(int functionNo, int pushType, const PackFn& pack) {
    if (!host_.IsLinkUp(1))
        return;
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format2);
    pack(*packer);
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    {
        // The slot is shared state, so the store happens under slotLock_; the inner block releases
        // the lock before the message is filled and sent.
        std::lock_guard lock(slotLock_);
        push_.lastMessage = message;
    }
    message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    const std::string loginName =
        GbkText::fromUtf8(host_.OperatorText(OperatorField::PushLoginName));
    message->ItemByTag(EsbTags::LoginName)->SetItemText(loginName.c_str(), 1);
    message->ItemByTag(EsbTags::PushType)->SetItemInt(pushType, 0);
    message->ItemByTag(EsbTags::SubscriptionBody)
        ->SetItemRaw(packer->GetBuffer(), static_cast<int>(packer->GetLength()));
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    // The connection is fetched only now and may be missing even though the link was reported up
    // earlier; the subscription is then dropped without notice to the caller.
    if (const auto connection = ConnectionOf(SlotId::Push); connection && bytes)
        connection->SendPacket(bytes, length, Z4_SEND_ASYNC);
}

void TFuturesZ4Comm::SubscribeTradeReturns(const std::string& account, const std::string& branch) {
    if (account.empty())
        return;
    SendPushSubscription(kSubscribe, PushIssueType::TradeReturns, [&](TBizPacker& p) {
        TPreParePack::PackSubscribeTradeReturns(p, account, branch);
    });
}

void TFuturesZ4Comm::SubscribeSystemMessages(const std::string& account,
                                             const std::string& branch) {
    if (account.empty())
        return;
    SendPushSubscription(kSubscribe, PushIssueType::SystemMessages, [&](TBizPacker& p) {
        TPreParePack::PackSubscribeSystemMessages(p, account, branch);
    });
}

void TFuturesZ4Comm::SubscribeConditionPushes(const std::string& account,
                                              const std::string& branch) {
    if (account.empty())
        return;
    SendPushSubscription(kSubscribe, PushIssueType::ConditionPushes, [&](TBizPacker& p) {
        TPreParePack::PackSubscribeConditionPushes(p, account, branch);
    });
}
