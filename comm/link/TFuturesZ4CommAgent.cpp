#include <QString>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ICommHost.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

int TFuturesZ4Comm::QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) {
    if (!host_.IsLinkUp(0)) {
        host_.ShowReturnMessage(0, AnswerText::Message(QStringLiteral("获取代理小组信息失败:")));
        return -1;
    }
    const PluginUserInfo user = host_.UserInfo();
    const SentRequest request = Send(
        SlotId::Trade, 1017, TBizFormat::Format1,
        [&](TBizPacker& p) { TPreParePack::PackQueryProxyGroup(p, host_, user); },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    if (!answer || ShowRefusal(*answer)) {
        return -1;
    }
    // The answer may come in either format: its first byte tells.
    reader = CreateBizUnpacker(answer->body.data(), answer->body.size());
    reader->Open(answer->body.data(), answer->body.size());
    return answer->returnCode;
}

bool TFuturesZ4Comm::CheckProxyClient(const std::string& clientAccount, const std::string& password,
                                      const std::string& cipherPassword,
                                      const std::string& groupNo) {
    const PluginUserInfo user = host_.UserInfo();
    const SentRequest request = Send(
        SlotId::Trade, 1058, TBizFormat::Format1,
        [&](TBizPacker& p) {
            TPreParePack::PackCheckProxyClient(p, host_, user, clientAccount, password,
                                               cipherPassword, groupNo);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    return answer && !ShowRefusal(*answer) && answer->returnCode == 0;
}

void TFuturesZ4Comm::SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                                   std::int32_t action) {
    const PluginUserInfo user = host_.UserInfo();
    SendAsync(1063, [&](TBizPacker& p) {
        TPreParePack::PackSetProxyGroup(p, host_, user, groupNo, groupName, action);
    });
}

void TFuturesZ4Comm::AddProxyGroupAccount(const std::string& groupNo,
                                          const std::string& clientAccount,
                                          const std::string& remark) {
    const PluginUserInfo user = host_.UserInfo();
    SendAsync(1064, [&](TBizPacker& p) {
        TPreParePack::PackAddProxyGroupAccount(p, host_, user, groupNo, clientAccount, remark);
    });
}

void TFuturesZ4Comm::DeleteProxyGroupAccount(const std::string& groupNo,
                                             const std::string& clientAccount) {
    const PluginUserInfo user = host_.UserInfo();
    SendAsync(1065, [&](TBizPacker& p) {
        TPreParePack::PackDeleteProxyGroupAccount(p, host_, user, groupNo, clientAccount);
    });
}
