/*
 * Queries the agent's client groups, checks a client's account and password, and sends changes to
 * groups and their accounts, over the trade link. Each request takes the user information afresh
 * from the session and has TPreParePack fill its body. The group query and the client check block
 * the calling thread for up to SyncWaitMs and judge the answer here. The three changes go through
 * SendAsync and return nothing, so a caller learns no result from the call itself.
 */
#include <QString>

#include "AnswerText.h"
#include "BizPacket.h"
#include "LinkSide.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

int TFuturesZ4Comm::QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) {
    if (!side_.states->IsLinkUp(0)) {
        side_.answers.messages->ShowReturnMessage(
            0, AnswerText::Message(QStringLiteral("获取代理小组信息失败:")));
        return -1;
    }
    const PluginUserInfo user = side_.answers.session->UserInfo();
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::QueryProxyGroup, TBizFormat::Format1,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackQueryProxyGroup(p, head, user);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    // Both cases leave before reader is assigned, so the caller's pointer stays as it was. With
    // return code 1, ShowRefusal shows the message and the caller gets -1; with 5, reader is
    // opened and 5 is returned.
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
    const PluginUserInfo user = side_.answers.session->UserInfo();
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::CheckProxyClient, TBizFormat::Format1,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackCheckProxyClient(p, head, user, clientAccount, password,
                                               cipherPassword, groupNo);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    // Tested left to right, so a missing answer is not dereferenced. Code 0 gives true, code 1 is
    // shown and gives false, and code 7 gives false without a message from here.
    return answer && !ShowRefusal(*answer) && answer->returnCode == 0;
}

void TFuturesZ4Comm::SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                                   std::int32_t action) {
    const PluginUserInfo user = side_.answers.session->UserInfo();
    // The lambda holds references to user and the parameters, so it must have run before this
    // method returns.
    SendAsync(ServerFunction::SetProxyGroup, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackSetProxyGroup(p, head, user, groupNo, groupName, action);
    });
}

void TFuturesZ4Comm::AddProxyGroupAccount(const std::string& groupNo,
                                          const std::string& clientAccount,
                                          const std::string& remark) {
    const PluginUserInfo user = side_.answers.session->UserInfo();
    SendAsync(ServerFunction::AddProxyGroupAccount, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackAddProxyGroupAccount(p, head, user, groupNo, clientAccount, remark);
    });
}

void TFuturesZ4Comm::DeleteProxyGroupAccount(const std::string& groupNo,
                                             const std::string& clientAccount) {
    const PluginUserInfo user = side_.answers.session->UserInfo();
    SendAsync(ServerFunction::DeleteProxyGroupAccount, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackDeleteProxyGroupAccount(p, head, user, groupNo, clientAccount);
    });
}
