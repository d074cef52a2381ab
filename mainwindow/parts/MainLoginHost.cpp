#include "MainLoginHost.h"

#include <cstddef>

#include "AccountSession.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "ProxySettings.h"
#include "TSiteAnswer.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

void MainLoginHost::ReadSites(const IniFile& clientIni) {
    sites_ = LoginSiteList::readEntries(clientIni);
    proxy_ = ProxySettings::read(clientIni);
}

std::string MainLoginHost::ClientIdentifier() const {
    return "Velontra";
}

std::string MainLoginHost::ProgramVersion() const {
    return window_.OwnVersion().toStdString();
}

void MainLoginHost::LoadSiteList() {
    window_.LoadSiteList();
}

PluginUserInfo& MainLoginHost::UserInfo() {
    return session_.UserInfo();
}

void MainLoginHost::ApplySiteAnswer(const TSiteAnswer& answer) {
    session_.SetOperatorText(OperatorField::TradeServer, answer.tradeAddress.toStdString());
    session_.SetOperatorText(OperatorField::PushServer, answer.pushAddress.toStdString());
    OperatorRecord& op = session_.Operator();
    op.record().TradeServerPort = static_cast<std::int16_t>(answer.tradePort);
    op.record().PushServerPort = static_cast<std::int16_t>(answer.pushPort);
    session_.SetOperatorText(OperatorField::TradeSafeLevel, answer.tradeSafeLevel.toStdString());
    session_.SetOperatorText(OperatorField::TradeCommPwd, answer.tradeCommPwd.toStdString());
    session_.SetOperatorText(OperatorField::TradeCertFile, answer.tradeCertFile.toStdString());
    session_.SetOperatorText(OperatorField::TradeCertPwd, answer.tradeCertPwd.toStdString());
    session_.SetOperatorText(OperatorField::PushSafeLevel, answer.pushSafeLevel.toStdString());
    session_.SetOperatorText(OperatorField::PushCommPwd, answer.pushCommPwd.toStdString());
    session_.SetOperatorText(OperatorField::PushCertFile, answer.pushCertFile.toStdString());
    session_.SetOperatorText(OperatorField::PushCertPwd, answer.pushCertPwd.toStdString());
    session_.SetOperatorText(OperatorField::SiteStation, answer.siteStation.toStdString());
    op.setText(offsetof(TROperator, ServerVersion), answer.serverVersion);
    op.setText(offsetof(TROperator, UpdateMode), answer.updateMode);
    op.setText(offsetof(TROperator, ComponentVersions), answer.componentVersions);
    // Shown for the risk states "S" and "T"; an answer without them keeps the last ones.
    if (answer.riskNoticeS)
        op.setText(offsetof(TROperator, RiskNoticeS), *answer.riskNoticeS);
    if (answer.riskNoticeT)
        op.setText(offsetof(TROperator, RiskNoticeT), *answer.riskNoticeT);
    TROperator& record = op.record();
    record.BookingEnabled = answer.bookingEnabled;
    record.HistoryQueryEnabled = answer.historyQueryEnabled;
    record.ReversePositionEnabled = answer.reverseButtonsEnabled;
    record.UnifiedAuthEnabled = answer.unifiedAuthEnabled;
    record.RiskRatioInverted = answer.riskRatioInverted;
    if (answer.agentClientSetup)
        record.AgentClientSetupEnabled = *answer.agentClientSetup;
    record.LoginSiteFlag24 = answer.lastOperatorFlag;
    links_.SetSiteNames(answer.tradeSiteName, answer.pushSiteName);
    widgets_.tradePages->SetInvertedRiskRatio(answer.riskRatioInverted);
}

void MainLoginHost::SetOperatorFundAccount(const std::string& fundAccount) {
    session_.SetOperatorText(OperatorField::FundAccount, GbkText::toUtf8(fundAccount));
}
