#include <cstddef>
#include <cstring>

#include <QDateTime>
#include <QFile>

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

namespace {

struct FieldOffset {
    OperatorField field;
    std::size_t offset;
};

// Where each operator text of the links and handlers lives in TROperator.
constexpr FieldOffset kOperatorTexts[] = {
    {OperatorField::BranchNo, offsetof(TROperator, branch_no)},
    {OperatorField::FundAccount, offsetof(TROperator, fund_account)},
    {OperatorField::ClientName, offsetof(TROperator, client_name)},
    {OperatorField::SiteStation, offsetof(TROperator, SiteStation)},
    {OperatorField::LocalStation, offsetof(TROperator, LocalStation)},
    {OperatorField::TradeServer, offsetof(TROperator, TradeServerAddress)},
    {OperatorField::PushServer, offsetof(TROperator, PushServerAddress)},
    {OperatorField::TradeSafeLevel, offsetof(TROperator, TradeSafeLevel)},
    {OperatorField::TradeCommPwd, offsetof(TROperator, TradeCommPwd)},
    {OperatorField::TradeCertFile, offsetof(TROperator, TradeCertFile)},
    {OperatorField::TradeCertPwd, offsetof(TROperator, TradeCertPwd)},
    {OperatorField::PushSafeLevel, offsetof(TROperator, PushSafeLevel)},
    {OperatorField::PushCommPwd, offsetof(TROperator, PushCommPwd)},
    {OperatorField::PushCertFile, offsetof(TROperator, PushCertFile)},
    {OperatorField::PushCertPwd, offsetof(TROperator, PushCertPwd)},
    {OperatorField::PushLoginName, offsetof(TROperator, PushLoginName)},
    {OperatorField::TabConfirmFlag, offsetof(TROperator, tabconfirm_flag)},
    {OperatorField::InitDate, offsetof(TROperator, init_date)},
    {OperatorField::LastDate, offsetof(TROperator, last_date)},
    {OperatorField::RiskInfo, offsetof(TROperator, risk_info)},
    {OperatorField::SystemNotice, offsetof(TROperator, SystemNotice)},
    {OperatorField::IdentityText, offsetof(TROperator, IdentityText)},
    {OperatorField::LastLoginAddress, offsetof(TROperator, LastLoginAddress)},
    {OperatorField::LastLoginDate, offsetof(TROperator, LastLoginDate)},
    {OperatorField::LastLoginTime, offsetof(TROperator, LastLoginTime)},
    {OperatorField::CompanyId, offsetof(TROperator, company_id)},
    {OperatorField::KeyId, offsetof(TROperator, key_id)},
    {OperatorField::CfmmcPasswd, offsetof(TROperator, CfmmcPassword)},
    {OperatorField::FetchBalance, offsetof(TROperator, fetch_balance)},
    {OperatorField::BkLowerLimitOut, offsetof(TROperator, bk_lower_limit_out)},
    {OperatorField::CertKeyPassword, offsetof(TROperator, CertKeyPassword)},
};

struct FlagOffset {
    OperatorFlag flag;
    std::size_t offset;
};

constexpr FlagOffset kOperatorFlags[] = {
    {OperatorFlag::BankTransferRight, offsetof(TROperator, BankTransferRight)},
    {OperatorFlag::QuoteRight, offsetof(TROperator, QuoteRight)},
    {OperatorFlag::CertificateRequired, offsetof(TROperator, CertRequired)},
    {OperatorFlag::AgentRight, offsetof(TROperator, AgentRight)},
    {OperatorFlag::GeneralEntrustRight, offsetof(TROperator, GeneralEntrustRight)},
    {OperatorFlag::UnifiedAuthRight, offsetof(TROperator, UnifiedAuthRight)},
    {OperatorFlag::BatchOrderRight, offsetof(TROperator, BatchOrderRight)},
    {OperatorFlag::ConditionClientRight, offsetof(TROperator, ClientConditionRight)},
    {OperatorFlag::ServerConditionRight, offsetof(TROperator, ServerConditionRight)},
    {OperatorFlag::OpenWithoutBillRight, offsetof(TROperator, OpenWithoutBillRight)},
};

std::optional<std::size_t> textOffsetOf(OperatorField field) {
    for (const FieldOffset& entry : kOperatorTexts)
        if (entry.field == field)
            return entry.offset;
    return std::nullopt;
}

std::optional<std::size_t> flagOffsetOf(OperatorFlag flag) {
    for (const FlagOffset& entry : kOperatorFlags)
        if (entry.flag == flag)
            return entry.offset;
    return std::nullopt;
}

} // namespace

std::string TfrmMain::OperatorText(OperatorField field) const {
    const auto offset = textOffsetOf(field);
    if (!offset)
        return {};
    std::lock_guard lock(operatorLock_);
    return operator_->text(*offset).toStdString();
}

void TfrmMain::SetOperatorText(OperatorField field, const std::string& value) {
    const auto offset = textOffsetOf(field);
    if (!offset)
        return;
    std::lock_guard lock(operatorLock_);
    operator_->setText(*offset, QString::fromStdString(value));
}

bool TfrmMain::OperatorFlagSet(OperatorFlag flag) const {
    std::lock_guard lock(operatorLock_);
    if (const auto offset = flagOffsetOf(flag))
        return reinterpret_cast<const std::uint8_t*>(&operator_->record())[*offset] != 0;
    const auto found = windowFlags_.find(flag);
    return found != windowFlags_.end() && found->second;
}

void TfrmMain::SetOperatorFlag(OperatorFlag flag, bool value) {
    std::lock_guard lock(operatorLock_);
    if (const auto offset = flagOffsetOf(flag))
        reinterpret_cast<std::uint8_t*>(&operator_->record())[*offset] = value ? 1 : 0;
    else
        windowFlags_[flag] = value;
}

std::string TfrmMain::CheckValue() const {
    std::lock_guard lock(operatorLock_);
    return checkValue_;
}

void TfrmMain::SetCheckValue(const std::string& value) {
    std::lock_guard lock(operatorLock_);
    checkValue_ = value;
}

// The ports are read as the links are configured, without the operator lock.
std::uint16_t TfrmMain::TradePort() const {
    return static_cast<std::uint16_t>(operator_->record().TradeServerPort);
}

std::uint16_t TfrmMain::PushPort() const {
    return static_cast<std::uint16_t>(operator_->record().PushServerPort);
}

std::string TfrmMain::LoginType() const {
    if (!QFile::exists(ClientIniPath()))
        return "1";
    return IniFile(ClientIniPath())
        .readString(QStringLiteral("LoginType"), QStringLiteral("Type"), QStringLiteral("1"))
        .toStdString();
}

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

void TfrmMain::AppendTradingCode(const TradingCodeEntry& entry) {
    tradingCodes_.push_back(entry);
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
        QString::fromStdString(FixedText::readTrimmed(userInfo_.fundAccount)).toInt(&ok);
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
