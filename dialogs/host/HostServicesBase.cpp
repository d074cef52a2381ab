#include "HostServicesBase.h"

#include "TradingCodeEntry.h"

QString HostServicesBase::ProgramFolder() const {
    return {};
}
QString HostServicesBase::AccountFolder() const {
    return {};
}
bool HostServicesBase::IsLinkUp(int) const {
    return false;
}
void HostServicesBase::ShowReturnMessage(int, const QString&) {}
bool HostServicesBase::StayOnTop() const {
    return false;
}
ISoundManager* HostServicesBase::SoundManager() const {
    return nullptr;
}
IAlarmManager* HostServicesBase::AlarmManager() const {
    return nullptr;
}
bool HostServicesBase::SendEntrust(const OrderInput&, int) {
    return false;
}
bool HostServicesBase::SendCloseTodayAndClose(const OrderInput&) {
    return false;
}
void HostServicesBase::QueryContractInfo(const QString&) {}
bool HostServicesBase::CheckContractText(const QString&, ContractQuoteRecord&) {
    return false;
}
void HostServicesBase::QueryEnableAmount(const QString&, const QString&, const QString&,
                                         const QString&, const QString&) {}
bool HostServicesBase::ConfirmEntrustSet() const {
    return false;
}
bool HostServicesBase::OpenDropTodayAndHis() const {
    return false;
}
QString HostServicesBase::NormalizeContractCode(const QString& code) const {
    return code;
}
QString HostServicesBase::FindContractEntry(const QString&) const {
    return {};
}
std::vector<std::string> HostServicesBase::MarginList() const {
    return {};
}
std::vector<TradingCodeEntry> HostServicesBase::TradingCodes() const {
    return {};
}
int HostServicesBase::FindDefaultAmount(const QString&) const {
    return -1;
}
QStringList HostServicesBase::DefaultAmountLines() const {
    return {};
}
QStringList& HostServicesBase::ShortcutContractList() {
    return shortcutContracts_;
}
QStringList& HostServicesBase::QuickModeList() {
    return quickModes_;
}
void HostServicesBase::SelectQuoteRow(const QString&) {}
void HostServicesBase::SubscribeQuotes(const QString&) {}
void HostServicesBase::LoadTradeSettings() {}
void HostServicesBase::LoadPriceLinkSettings() {}
void HostServicesBase::WriteTradeIniInt(const QString&, const QString&, int) {}
QColor HostServicesBase::GetStatusColor(const QString&) const {
    return {};
}
bool HostServicesBase::CheckQueryRate() {
    return true;
}
void HostServicesBase::QueryMarginSettings(const std::string&) {}
QString HostServicesBase::LoginFundAccount() const {
    return {};
}
bool HostServicesBase::AgentModeOn() const {
    return false;
}
int HostServicesBase::QueryProxyGroup(std::unique_ptr<TBizUnpacker>&) {
    return -1;
}
bool HostServicesBase::CheckProxyClient(const QString&, const QString&, const QString&,
                                        const QString&) {
    return false;
}
void HostServicesBase::SetProxyGroup(const QString&, const QString&, int) {}
void HostServicesBase::AddProxyGroupAccount(const QString&, const QString&, const QString&) {}
void HostServicesBase::DeleteProxyGroupAccount(const QString&, const QString&) {}
bool HostServicesBase::MiniToTray() const {
    return false;
}
void HostServicesBase::SetMainWindowTopmost(bool) {}
