#include "AnswerText.h"
#include "BizPacket.h"
#include "EsbTags.h"
#include "ICommHost.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"

namespace {

// A plug-in's order comes packed: what the user is told of it is read back from
// the request. A body that does not read still names its function.
std::string PluginOrderSummary(const void* data, int length, int functionNo) {
    try {
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(TBizFormat::Format1);
        reader->Open(data, static_cast<std::size_t>(length));
        std::string code = AnswerText::TrimmedField(*reader, "contract_code");
        if (functionNo == ServerFunction::PlaceArbitEntrust)
            code += "&" + AnswerText::TrimmedField(*reader, "second_code");
        return TFuturesZ4Comm::OrderSummary(code, AnswerText::TrimmedField(*reader, "entrust_bs"),
                                            AnswerText::TrimmedField(*reader, "futures_direction"),
                                            AnswerText::TrimmedField(*reader, "futu_entrust_price"),
                                            AnswerText::TrimmedField(*reader, "entrust_amount"));
    } catch (const EBizPacketError&) {
        return "功能号:" + std::to_string(functionNo);
    }
}

} // namespace

void TFuturesZ4Comm::ForwardPluginRequest(const void* data, int length, int functionNo, int flag,
                                          int marker, const PluginAnswer& answered) {
    if (!host_.IsLinkUp(0) || data == nullptr || length <= 0) {
        return;
    }
    SentRequest request;
    request.message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    request.message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    request.message->ItemByTag(EsbTags::Marker)->SetItemInt(marker, 0);
    request.message->ItemByTag(EsbTags::Body)->SetItemRaw(data, length);
    const bool wait = flag == Z4_SEND_WAIT_ANSWER;
    request.handle =
        Transmit(SlotId::Trade, request.message, wait ? Z4_SEND_WAIT_ANSWER : Z4_SEND_ASYNC);
    if (!wait) {
        // Its answer comes by the marker; until then its fate is unknown.
        if (request.handle > 0 && (functionNo == ServerFunction::PlaceEntrust ||
                                   functionNo == ServerFunction::PlaceArbitEntrust))
            host_.OrderSent(request.handle, PluginOrderSummary(data, length, functionNo));
        return;
    }
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer || ShowRefusal(*answer)) {
        return;
    }
    if (answered) {
        answered(answer->body.data(), static_cast<int>(answer->body.size()), answer->returnCode);
    }
}
