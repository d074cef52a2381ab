#include "IHostServices.h"

// The defaults of the operations the program does not have yet: each does nothing and
// answers "none" until the issue that builds it overrides it in TfrmMain.

IHostServices::~IHostServices() = default;

bool IHostServices::ReverseButtonsEnabled() const {
    return true;
}
double IHostServices::GetPriceStep(const QString&) const {
    return 0;
}
void IHostServices::GetTradingCode(QComboBox*, const QString&, const QString&) {}
void IHostServices::ExpandShortcutKey(QComboBox*) {}
void IHostServices::SaveShortcutContracts() {}
void IHostServices::SaveQuickModes() {}
QString IHostServices::SubscribedContracts() const {
    return {};
}
void IHostServices::SetQuoteGridOptions(bool, bool) {}
void IHostServices::CreateTradeIni() {}
void IHostServices::LoadStatusColors() {}
void IHostServices::SetEntrustPanelStyle() {}
void IHostServices::ArrangeEntrustPanel() {}
void IHostServices::ApplyEnglishLayout() {}
void IHostServices::QueryHistoryEntrusts(int, int, const QString&) {}
void IHostServices::QueryHistoryTrades(int, int, const QString&) {}
void IHostServices::QueryHistoryTransfers(int, int) {}
void IHostServices::QueryArbitContracts(int) {}
void IHostServices::QueryContractHolds(const QString&, bool, const QString&) {}
void IHostServices::ConfirmBill() {}
int IHostServices::ExportGrid(StringGrid*) {
    return 0;
}
void IHostServices::addGridColumns(StringGrid&, int) {}
bool IHostServices::commFiledFlag(int) const {
    return false;
}
void IHostServices::LoadTransferBanks() {}
void IHostServices::LoadBookingBanks() {}
void IHostServices::QueryBookings(const BookingInput&) {}
void IHostServices::RegisterBooking(const BookingInput&) {}
void IHostServices::WithdrawBooking(const BookingInput&) {}
void IHostServices::CancelBooking(const BookingInput&) {}
int IHostServices::CheckFundPasswordReply(FundPasswordInput&) {
    return -1;
}
