/*
 * Sends quote subscriptions and snapshot queries over the push slot. The public methods turn away
 * empty input and pass a packing lambda to SendPushRequest, which packs the body, wraps it in a
 * message and sends the bytes on the push connection. The push type decides how the body is
 * tagged; snapshot queries carry none.
 */
#include <memory>

#include "BizPacket.h"
#include "EsbTags.h"
#include "GbkText.h"
#include "LinkSide.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

namespace {

// Marks a request that is no subscription, so SendPushRequest leaves out the login name and push
// type.
constexpr int NoPushType = 0;

} // namespace

// False means nothing was sent: link 1 is down, the packer stayed empty, or the connection, the
// bytes or the send failed.
bool TFuturesZ4Comm::SendPushRequest(int functionNo, int pushType,
                                     const std::function<void(TBizPacker&)>& pack) {
    if (!side_.states->IsLinkUp(1))
        return false;
    // Push requests use Format2, while the trade requests are packed as Format1. Packing comes
    // before the message is made, so an empty body leaves push_.lastMessage as it was.
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format2);
    pack(*packer);
    // A push type the packing routine does not know leaves the packer empty.
    if (packer->GetLength() == 0)
        return false;
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    {
        std::lock_guard lock(slotLock_);
        push_.lastMessage = message;
    }
    message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    const int length = static_cast<int>(packer->GetLength());
    // A subscription puts its body under SubscriptionBody, next to the login name in GBK and the
    // push type. Without a push type the same bytes go under the plain Body tag.
    if (pushType != NoPushType) {
        const std::string loginName =
            GbkText::fromUtf8(side_.answers.session->OperatorText(OperatorField::PushLoginName));
        message->ItemByTag(EsbTags::LoginName)->SetItemText(loginName.c_str(), 1);
        message->ItemByTag(EsbTags::PushType)->SetItemInt(pushType, 0);
        message->ItemByTag(EsbTags::SubscriptionBody)->SetItemRaw(packer->GetBuffer(), length);
    } else {
        message->ItemByTag(EsbTags::Body)->SetItemRaw(packer->GetBuffer(), length);
    }
    int size = 0;
    // Must follow the last SetItem call, so that the bytes hold every tag set above.
    const void* bytes = message->PacketBytes(&size);
    const auto connection = ConnectionOf(SlotId::Push);
    return connection && bytes && connection->SendPacket(bytes, size, Z4_SEND_ASYNC) > 0;
}

// The push type is used twice, as the message's tag and to choose the packing. A type that
// PackQuoteCodes does not know therefore ends as false.
bool TFuturesZ4Comm::SubscribeContracts(const std::vector<std::string>& codes, int pushType) {
    if (codes.empty())
        return false;
    return SendPushRequest(ServerFunction::Subscribe, pushType, [&](TBizPacker& p) {
        TPreParePack::PackQuoteCodes(p, codes, pushType);
    });
}

bool TFuturesZ4Comm::UnsubscribeContracts(const std::vector<std::string>& codes, int pushType) {
    if (codes.empty())
        return false;
    return SendPushRequest(ServerFunction::Unsubscribe, pushType, [&](TBizPacker& p) {
        TPreParePack::PackQuoteCodes(p, codes, pushType);
    });
}

bool TFuturesZ4Comm::SubscribeContract(const std::string& code, int pushType) {
    if (code.empty())
        return false;
    return SendPushRequest(ServerFunction::Subscribe, pushType,
                           [&](TBizPacker& p) { TPreParePack::PackQuoteCode(p, code, pushType); });
}

// Pass the push type used when subscribing, as it goes into both the packed code and the message
// tag.
bool TFuturesZ4Comm::UnsubscribeContract(const std::string& code, int pushType) {
    if (code.empty())
        return false;
    return SendPushRequest(ServerFunction::Unsubscribe, pushType,
                           [&](TBizPacker& p) { TPreParePack::PackQuoteCode(p, code, pushType); });
}

// True means the query was sent; the quotes themselves are not returned here.
bool TFuturesZ4Comm::QueryQuoteSnapshots(const std::vector<std::string>& codes) {
    if (codes.empty())
        return false;
    return SendPushRequest(ServerFunction::QuoteSnapshots, NoPushType,
                           [&](TBizPacker& p) { TPreParePack::PackQuoteSnapshots(p, codes); });
}

bool TFuturesZ4Comm::QueryArbitQuoteSnapshots(const std::vector<std::string>& ids) {
    if (ids.empty())
        return false;
    return SendPushRequest(ServerFunction::ArbitQuoteSnapshots, NoPushType,
                           [&](TBizPacker& p) { TPreParePack::PackArbitQuoteSnapshots(p, ids); });
}
