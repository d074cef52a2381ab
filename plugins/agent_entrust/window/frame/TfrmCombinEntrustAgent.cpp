// The agent model's part of the agent window: the group information answer, the
// client verification and what follows it.
#include <algorithm>
#include <cstring>

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "AgentGroupPage.h"
#include "AgentOrderEntry.h"
#include "AgentParkedPage.h"
#include "AgentVerifyPage.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "CombineOrder.h"
#include "IAgentHost.h"
#include "IniFile.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "TfrmCombinEntrust.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString CombinAgentMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

} // namespace

void TfrmCombinEntrust::OnGroupInfo(TBizUnpacker& reader, int returnCode) {
    tmrSys->stop();
    // A late answer beside a manual repeat: the model already holds the agent's lists.
    if (model_.Built())
        return;
    btnSkipCheck->setEnabled(true);
    btnCheck->setEnabled(true);
    if (returnCode != 0) {
        AddLogLine(CombinAgentMessage("获取代理小组信息失败:") + AnswerText::ErrorText(reader));
        btnSkipCheck->setEnabled(false);
        btnCheck->setEnabled(false);
        return;
    }
    if (reader.GetRecordCount() <= 0) {
        // A broker answers an account that is no agent with no rows: say so rather than
        // leave the window waiting, and let it show its order panel as with no client left.
        const QString none = CombinAgentMessage("本帐号没有代理小组信息！");
        AddLogLine(none);
        ShowHostMessage(0, none.toStdString());
        btnSkipCheck->setEnabled(false);
        btnCheck->setEnabled(false);
        tmrCheck->start();
        return;
    }
    model_.LoadGroupRows(reader, records_.FundAccount(), records_.Password());
    AddLogLine(CombinAgentMessage("获取代理小组信息成功！"));
    AddLogLine(CombinAgentMessage("开始验证代理客户密码..."));
    tmrCheck->start();
}

void TfrmCombinEntrust::OnClientCheck(TBizUnpacker& reader, int returnCode) {
    verifyPage_->OnClientCheck(reader, returnCode);
}

void TfrmCombinEntrust::VerificationFinished() {
    // The entrust-detail width comes with the grid object.
    entry_->VerificationFinished();
    parkedPage_->LoadCombinePreEntrusts();
}

void TfrmCombinEntrust::SendGroupOrder(const CombineOrder& order, bool parked) {
    const std::string purpose = entry_->OrderPurpose(order);
    SendHostText(PluginService::OrderPurpose,
                 parked ? TransText(QStringLiteral("预埋单"), '0').toStdString() + " " + purpose
                        : purpose);
    SendRequest(ServerFunction::GroupEntrust, 1,
                [&](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackGroupOrder(packer, source, order);
                });
    HostLog(AgentOrderEntry::OrderLogLine(order), 0);
}

QString TfrmCombinEntrust::ExchangeOf(const QString& contract) const {
    char buffer[32] = {};
    const std::string code = contract.trimmed().toStdString();
    std::memcpy(buffer, code.data(), std::min(code.size(), sizeof buffer - 1));
    host_.Send(buffer, sizeof buffer, PluginService::ContractExchange, 0);
    return QString::fromLatin1(buffer, static_cast<int>(strnlen(buffer, sizeof buffer)));
}

bool TfrmCombinEntrust::TradeOption(const char* key) const {
    const IniFile trade(QDir(AccountFolder()).filePath(QStringLiteral("MyTrade.ini")));
    return trade.readBool(QStringLiteral("Param"), QString::fromLatin1(key), false);
}

void TfrmCombinEntrust::GroupsChanged() {
    entry_->FillGroupCombo();
    parkedPage_->RefreshParkedGroupNames();
}

void TfrmCombinEntrust::OnGroupAdd(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnGroupAdd(reader, returnCode);
}

void TfrmCombinEntrust::OnGroupModify(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnGroupModify(reader, returnCode);
}

void TfrmCombinEntrust::OnGroupDelete(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnGroupDelete(reader, returnCode);
}

void TfrmCombinEntrust::OnMemberAdd(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnMemberAdd(reader, returnCode);
}

void TfrmCombinEntrust::OnMemberModify(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnMemberModify(reader, returnCode);
}

void TfrmCombinEntrust::OnMemberDelete(TBizUnpacker& reader, int returnCode) {
    groupPage_->OnMemberDelete(reader, returnCode);
}
