/*
 * Sends request bodies that were packed elsewhere over the trade slot, and returns the answer as a
 * ForwardedAnswer where the caller waits for one. SendBody builds and transmits the message for
 * the forwarding methods, which differ in their checks, marker, waiting time and treatment of a
 * refusal. QueryEntrustsReply stands apart: it packs its own query, waits, and gives back an
 * opened reader instead of raw bytes.
 */
#include "AnswerText.h"
#include "BizPacket.h"
#include "EsbTags.h"
#include "LinkSide.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"
#include "uTranslation.h"

namespace {

// The function number is the one requested, not one read from the answer. Body and packet are
// taken by value so that callers can move them in.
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

TFuturesZ4Comm::SentRequest TFuturesZ4Comm::SendBody(int functionNo, const void* data, int length,
                                                     int marker, int flag) {
    SentRequest request;
    request.message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    request.message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    // A marker of 0 means none, and the tag is then not written at all; SendPackedRequestWait
    // relies on this.
    if (marker != 0)
        request.message->ItemByTag(EsbTags::Marker)->SetItemInt(marker, 0);
    request.message->ItemByTag(EsbTags::Body)->SetItemRaw(data, length);
    request.handle = Transmit(SlotId::Trade, request.message, flag);
    return request;
}

// An empty result covers several cases alike: link down, no data, no answer within
// ConditionWaitMs, or a refusal that ShowRefusal has dealt with.
std::optional<TFuturesZ4Comm::ForwardedAnswer>
TFuturesZ4Comm::ForwardConditionRequest(const void* data, int length, int functionNo) {
    if (!side_.states->IsLinkUp(0) || data == nullptr || length <= 0)
        return std::nullopt;
    const SentRequest request =
        SendBody(functionNo, data, length, ConditionMarker, Z4_SEND_WAIT_ANSWER);
    std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, ConditionWaitMs);
    if (!answer || ShowRefusal(*answer))
        return std::nullopt;
    return ForwardedOf(functionNo, answer->returnCode, std::move(answer->body),
                       std::move(answer->packet));
}

// Does not wait, so the answer has to be recognised by ConditionMarker, which the request carries.
bool TFuturesZ4Comm::SendPackedRequest(const TBizPacker& packer, int functionNo) {
    if (!ConnectionOf(SlotId::Trade))
        return false;
    return SendBody(functionNo, packer.GetBuffer(), static_cast<int>(packer.GetLength()),
                    ConditionMarker, Z4_SEND_ASYNC)
               .handle > 0;
}

std::optional<TFuturesZ4Comm::ForwardedAnswer>
TFuturesZ4Comm::SendPackedRequestWait(const TBizPacker& packer, int functionNo) {
    if (!ConnectionOf(SlotId::Trade))
        return std::nullopt;
    const SentRequest request =
        SendBody(functionNo, packer.GetBuffer(), static_cast<int>(packer.GetLength()), 0,
                 Z4_SEND_WAIT_ANSWER);
    std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    // ShowRefusal is not called here, unlike in the forwarding methods: the caller gets the answer
    // with its return code and must judge it.
    if (!answer)
        return std::nullopt;
    return ForwardedOf(functionNo, answer->returnCode, std::move(answer->body),
                       std::move(answer->packet));
}

std::optional<TFuturesZ4Comm::ForwardedAnswer>
TFuturesZ4Comm::ForwardOutsideRequest(const void* data, int length, int functionNo, int flag,
                                      int marker) {
    if (!side_.states->IsLinkUp(0) || data == nullptr || length <= 0)
        return std::nullopt;
    // Any flag other than Z4_SEND_WAIT_ANSWER is sent as asynchronous.
    const bool wait = flag == Z4_SEND_WAIT_ANSWER;
    const SentRequest request =
        SendBody(functionNo, data, length, marker, wait ? Z4_SEND_WAIT_ANSWER : Z4_SEND_ASYNC);
    // An asynchronous send has nothing to return, so an empty result here does not mean that the
    // sending failed.
    if (!wait)
        return std::nullopt;
    std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer || ShowRefusal(*answer))
        return std::nullopt;
    return ForwardedOf(functionNo, answer->returnCode, std::move(answer->body),
                       std::move(answer->packet));
}

std::unique_ptr<TBizUnpacker> TFuturesZ4Comm::QueryEntrustsReply(const QueryInput& input) {
    const QueryInput copy = input;
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::QueryEntrusts, TBizFormat::Format1,
        [&](TBizPacker& packer, const RequestHead& head) {
            TPreParePack::PackQueryEntrustsAll(packer, head, copy);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, ConditionWaitMs);
    if (!answer || ShowRefusal(*answer))
        return nullptr;
    // A body that cannot be read as a packet throws EBizPacketError and ends as nullptr, without a
    // message to the user.
    try {
        auto reader = CreateBizUnpacker(answer->body.data(), answer->body.size());
        reader->Open(answer->body.data(), answer->body.size());
        // The reader must be open by now, because the error text shown to the user is read from
        // the same body.
        if (answer->returnCode != 0) {
            side_.answers.messages->ShowReturnMessage(
                0, TransText(QStringLiteral("持仓挂单信息获取失败！"), '0') +
                       AnswerText::ErrorText(*reader));
            return nullptr;
        }
        return reader;
    } catch (const EBizPacketError&) {
        return nullptr;
    }
}
