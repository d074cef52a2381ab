#include <utility>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "EsbTags.h"
#include "LinkSide.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "uTranslation.h"

namespace {

// A plug-in's order comes packed: what the user is told of it, and what its status
// push will name, is read back from the request. A body that does not read still
// names its function, and no push.
std::pair<std::string, OrderMatchKey>
PluginOrderSummary(const void* data, int length, int functionNo, const std::string& purpose) {
    try {
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(TBizFormat::Format1);
        reader->Open(data, static_cast<std::size_t>(length));
        const auto field = [&](const char* name) {
            return AnswerText::TrimmedField(*reader, name);
        };
        std::string code = field("contract_code");
        // The general entrust window's single-contract orders leave the second code empty.
        if (functionNo == ServerFunction::PlaceArbitEntrust && !field("second_code").empty())
            code += "&" + field("second_code");
        OrderMatchKey key =
            OrderMatchKey::OfRequest(field("fund_account"), code, field("entrust_bs"),
                                     field("futures_direction"), field("entrust_amount"));
        std::string lotsWord = "数量";
        if (functionNo == ServerFunction::GroupEntrust) {
            // The server splits a group order among its members: a push names a member's
            // account and share.
            key.fundAccount = 0;
            key.lots = OrderMatchKey::AnyLots;
            // A group's lots are a base each member's value multiplies, or a total they share.
            const std::string base = field("futu_base_type");
            if (field("group_no") != "0" && !field("group_no").empty())
                lotsWord = base == "1" ? "基数" : base == "2" ? "总数" : lotsWord;
        }
        return {TFuturesZ4Comm::OrderSummary(code, field("entrust_bs"), field("futures_direction"),
                                             field("futu_entrust_price"), field("entrust_amount"),
                                             purpose, lotsWord),
                std::move(key)};
    } catch (const EBizPacketError&) {
        return {(purpose.empty() ? std::string() : purpose + " ") +
                    (TransText(QStringLiteral("功能号"), '2') +
                     TransText(QStringLiteral(":"), '0') + QString::number(functionNo))
                        .toStdString(),
                {}};
    }
}

// The requests that place orders: their fate is watched until their answer comes.
bool PlacesOrders(int functionNo) {
    return functionNo == ServerFunction::PlaceEntrust ||
           functionNo == ServerFunction::PlaceArbitEntrust ||
           functionNo == ServerFunction::GroupEntrust ||
           functionNo == ServerFunction::ReplaceEntrust;
}

} // namespace

void TFuturesZ4Comm::ForwardPluginRequest(const void* data, int length, int functionNo, int flag,
                                          int marker, const PluginAnswer& answered,
                                          const std::string& purpose) {
    if (data == nullptr || length <= 0) {
        return;
    }
    const bool order = flag != Z4_SEND_WAIT_ANSWER && PlacesOrders(functionNo);
    if (!side_.states->IsLinkUp(0)) {
        if (order)
            side_.events->OrderNotSent(PluginOrderSummary(data, length, functionNo, purpose).first);
        return;
    }
    SentRequest request;
    request.message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    request.message->PrepareRequest(Z4_PACKET_REQUEST, functionNo);
    request.message->ItemByTag(EsbTags::Marker)->SetItemInt(marker, 0);
    request.message->ItemByTag(EsbTags::Body)->SetItemRaw(data, length);
    const bool wait = flag == Z4_SEND_WAIT_ANSWER;
    const std::uint32_t sending = ClockService::current().tickCount();
    request.handle =
        Transmit(SlotId::Trade, request.message, wait ? Z4_SEND_WAIT_ANSWER : Z4_SEND_ASYNC);
    if (!wait) {
        // Its answer comes by the marker; until then its fate is unknown.
        if (order) {
            const auto [summary, key] = PluginOrderSummary(data, length, functionNo, purpose);
            if (request.handle > 0)
                side_.events->OrderSent(request.handle, summary, key, sending);
            else
                side_.events->OrderNotSent(summary);
        }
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
