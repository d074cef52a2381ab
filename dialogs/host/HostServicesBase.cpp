/*
 * Answers each host call with a do-nothing default, so a dialog can run with no main window behind
 * it. Commands and queries return without sending anything, and the link, agent and client checks
 * answer no, so a fake overrides them to reach what lies behind. The two shortcut lists are the
 * only state: edits made in them last as long as the object.
 */
#include "HostServicesBase.h"

bool HostServicesBase::IsLinkUp(int) const {
    return false;
}
void HostServicesBase::ShowReturnMessage(int, const QString&) {}
bool HostServicesBase::StayOnTop() const {
    return false;
}
bool HostServicesBase::MiniToTray() const {
    return false;
}
void HostServicesBase::SetMainWindowTopmost(bool) {}
void HostServicesBase::WriteTradeIniInt(const QString&, const QString&, int) {}
bool HostServicesBase::commFiledFlag(int) const {
    return false;
}
// Yes, unlike the other checks here, so a test's queries are not held back by the 250 ms limit.
bool HostServicesBase::CheckQueryRate() {
    return true;
}
void HostServicesBase::QueryHistoryEntrusts(int, int, const QString&) {}
void HostServicesBase::QueryHistoryTrades(int, int, const QString&) {}
void HostServicesBase::QueryHistoryTransfers(int, int) {}
int HostServicesBase::ExportGrid(StringGrid*) {
    return 0;
}
void HostServicesBase::addGridColumns(StringGrid&, int) {}
// A default QColor is invalid, not black; isValid() tells the two apart.
QColor HostServicesBase::GetStatusColor(const QString&) const {
    return {};
}
std::vector<std::string> HostServicesBase::MarginList() const {
    return {};
}
void HostServicesBase::QueryMarginSettings(const std::string&) {}
void HostServicesBase::QueryArbitContracts(int) {}
void HostServicesBase::ConfirmBill() {}
QString HostServicesBase::LoginFundAccount() const {
    return {};
}
bool HostServicesBase::AgentModeOn() const {
    return false;
}
// The reader stays as the caller passed it, so a fake that returns another code must set it too.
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
QStringList& HostServicesBase::ShortcutContractList() {
    return shortcutContracts_;
}
QStringList& HostServicesBase::QuickModeList() {
    return quickModes_;
}
void HostServicesBase::SaveShortcutContracts() {}
void HostServicesBase::SaveQuickModes() {}
QString HostServicesBase::NormalizeContractCode(const QString& code) const {
    return code;
}
// The record keeps what the caller had in it.
bool HostServicesBase::CheckContractText(const QString&, ContractQuoteRecord&) {
    return false;
}
bool HostServicesBase::OpenDropTodayAndHis() const {
    return false;
}
