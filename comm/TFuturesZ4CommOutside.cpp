/*
 * Sends requests whose bodies were packed elsewhere over the trade link and hands raw answers back
 * to the caller. The senders share SendBody, which builds and transmits the message; the waiting
 * ones then pass its result to Wait and repackage the answer with ForwardedOf. An empty optional
 * means there is no answer to forward.
 */
#include "BizPacket.h"
#include "EsbTags.h"
#include "ICommHost.h"
#include "TFuturesZ4Comm.h"

namespace {

TFuturesZ4Comm::ForwardedAnswer ForwardedOf(int functionNo, int returnCode, std::string body,
                                            std::string packet) {
    TFuturesZ4Comm::ForwardedAnswer answer;
    answer.functionNo = functionNo;
    answer.returnCode = returnCode;
    answer.body = std::move(body);
    answer.message = std::move(packet);
    return answer;
}

} // namespace

// Returns the message together with the handle because Wait needs both. A marker of 0 leaves the
// marker item unset.
TFuturesZ4Comm::SentRequest TFuturesZ4Comm::SendBody(int functionNo, const void* data, int length,
                                                     int marker, int flag) {
    SentRequest request;
    request.message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    request.message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    if (marker != 0)
        request.message->ItemByTag(EsbTags::Marker)->SetItemInt(marker, 0);
    request.message->ItemByTag(EsbTags::Body)->SetItemRaw(data, length);
    request.handle = Transmit(SlotId::Trade, request.message, flag);
    return request;
}

// An empty result covers a link that is down, an empty body, no answer in time, and a refusal,
// which ShowRefusal has by then dealt with.
std::optional<TFuturesZ4Comm::ForwardedAnswer>
TFuturesZ4Comm::ForwardConditionRequest(const void* data, int length, int functionNo) {
    if (!host_.IsLinkUp(0) || data == nullptr || length <= 0)
        return std::nullopt;
    const SentRequest request =
        SendBody(functionNo, data, length, ConditionMarker, Z4_SEND_WAIT_ANSWER);
    std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, ConditionWaitMs);
    if (!answer || ShowRefusal(*answer))
        return std::nullopt;
    return ForwardedOf(functionNo, answer->returnCode, std::move(answer->body),
                       std::move(answer->packet));
}

// True means only that the send yielded a positive handle, not that the server accepted the
// request.
bool TFuturesZ4Comm::SendPackedRequest(const TBizPacker& packer, int functionNo) {
    if (!ConnectionOf(SlotId::Trade))
        return false;
    return SendBody(functionNo, packer.GetBuffer(), static_cast<int>(packer.GetLength()),
                    ConditionMarker, Z4_SEND_ASYNC)
               .handle > 0;
}

// Unlike the condition request, this sets no marker and does not filter refusals: the caller must
// check returnCode itself.
std::optional<TFuturesZ4Comm::ForwardedAnswer>
TFuturesZ4Comm::SendPackedRequestWait(const TBizPacker& packer, int functionNo) {
    if (!ConnectionOf(SlotId::Trade))
        return std::nullopt;
    const SentRequest request = SendBody(functionNo, packer.GetBuffer(),
                                         static_cast<int>(packer.GetLength()), 0,
                                         Z4_SEND_WAIT_ANSWER);
    std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer)
        return std::nullopt;
    return ForwardedOf(functionNo, answer->returnCode, std::move(answer->body),
                       std::move(answer->packet));
}
