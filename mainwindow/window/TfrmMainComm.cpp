#include <cstddef>
#include <cstring>

#include <QDateTime>
#include <QFile>

#include "AccountSession.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "CodecSettings.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainBankServices.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OperatorRecord.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "PluginInterface.h"
#include "ProxyClientList.h"
#include "QueryWindows.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TProcessRecvData.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uTranslation.h"

void TfrmMain::PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                                 std::intptr_t second) {
    WindowMessages::post(static_cast<WindowHandle>(window), message, first, second);
}

void TfrmMain::PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) {
    WindowMessages::post(this, message, first, second);
}

std::intptr_t TfrmMain::MessageTag() const {
    return CodecSettings::messageTag();
}

void TfrmMain::SetLoggedIn(bool loggedIn) {
    session_->SetLoggedIn(loggedIn);
}

std::string TfrmMain::PendingIdentityText() const {
    return session_->PendingIdentityText();
}

void TfrmMain::AppendTradingCode(const TradingCodeEntry& entry) {
    session_->AppendTradingCode(entry);
}

void TfrmMain::SetContractList(const QStringList& lines) {
    contractList_ = lines;
    tradePages_->SetContractList(contractList_);
    if (queryWindows_->marginRatesShowing())
        queryWindows_->fillMarginRates();
    else
        LoadExchangePages();
    outside_->MarginsArrived();
}

void TfrmMain::SetExchangeClockOffset(int exchange, std::int64_t offsetMs) {
    // The link's thread may report the exchange time: the clocks live on the UI thread.
    UiThread::runOrPost(
        this, [this, exchange, offsetMs] { status_->Clocks().SetOffset(exchange, offsetMs); });
}

int TfrmMain::LocalMillisecondsOfDay() const {
    return static_cast<int>(ExchangeClocks::LocalMsOfDay());
}

// The windows these answers open do not exist yet: the bill page, the monitoring-centre
// link and the unified-access library.
void TfrmMain::ShowSystemMessages() {
    // The login answer may arrive on the link's thread.
    UiThread::runOrPost(this, [this] { OpenSystemMessages(0); });
}

void TfrmMain::HandleUnionAuthAnswer(TBizUnpacker& reader) {
    QStringList types;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        if (AnswerText::TrimmedField(reader, "app_system_id") == "1" &&
            AnswerText::TrimmedField(reader, "auth_product_type") == "2")
            types << QStringLiteral("2");
    }
    if (types.isEmpty()) {
        PostToMainWindow(MsgLoginStep, MessageTag(), 0);
        return;
    }
    // The library builds its window: on the window's thread.
    UiThread::runOrPost(this, [this, types] { StartUnionAccess(types); });
}

void TfrmMain::StartUnionAccess(const QStringList& types) {
    unionAuthTypes_ = types;
    initParam_.UnionAuthTypes = &unionAuthTypes_;
    // The library posts the next step itself (host service -2019) or ends the program.
    if (!pluginHost_ ||
        !pluginHost_->LoadPluginModule(QLatin1String(kUnionAccessFile),
                                       QLatin1String(kModuleUnionAccessLogin), this))
        EndProgram();
}

void TfrmMain::ShowUnionAuthError(const QString& text, bool fatal) {
    // The refusal may come on the link's thread; the box belongs to the window's.
    UiThread::runOrPost(this, [this, text, fatal] {
        MessageBoxService::current().show(
            this,
            TransText(QStringLiteral("统一认证失败,系统将自动退出!"), '0') + QLatin1Char('\n') +
                TransText(QStringLiteral("错误提示:"), '0') + text,
            TransText(MessageTitles::systemHint(), '0'), MessageButtons::Ok, MessageIcon::Error);
        if (fatal)
            EndProgram();
    });
}

void TfrmMain::btnRefreshClick() {
    if (IsLinkUp(0))
        tradePages_->mnuFlashClick(false);
}

IQueryGridAnswerHost* TfrmMain::QueryGridAnswerHost() {
    return tradePages_;
}

IAccountAnswerHost* TfrmMain::AccountAnswerHost() {
    return tradePages_;
}

ITransferAnswerHost* TfrmMain::TransferAnswerHost() {
    return bank_.get();
}

IBookingAnswerHost* TfrmMain::BookingAnswerHost() {
    return bank_.get();
}

void TfrmMain::ReloadProxyGroup() {
    proxyClients_->ReloadProxyGroup();
}

int TfrmMain::FundAccountNumber() const {
    bool ok = false;
    const int number =
        QString::fromStdString(FixedText::readTrimmed(session_->UserInfo().fundAccount)).toInt(&ok);
    return ok ? number : 0;
}

void TfrmMain::QueryFund() {
    UiThread::post(this, [this] { tradePages_->QueryFund(); });
}

void TfrmMain::AppendSystemMessage(const QString& entry) {
    status_->QueueSystemMessage(entry);
}

TRCThreadManager* TfrmMain::ThreadManager() const {
    return links_->ThreadManager();
}
