#include "EsbTags.h"
#include "ICommHost.h"
#include "TFuturesZ4Comm.h"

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
