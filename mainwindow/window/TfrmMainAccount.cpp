#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "StatusLine.h"
#include "TQnFuMsgHint.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

// The main window's side of the bank and bill pages, the booking window and the
// account dialogs; the work itself is in MainBankServices and MainAccountServices.

void TfrmMain::AddAccountPageServices(TradeQueryPages::Services& services) {
    bank_ = std::make_unique<MainBankServices>(*this);
    account_ = std::make_unique<MainAccountServices>(*this);
    services.refreshBankPage = [this] { bank_->RefreshBankPage(); };
    services.queryBankTransfers = [this] { bank_->QueryBankTransfers(); };
    services.fundAnswerArrived = [this](TBizUnpacker& reader) { bank_->FundAnswerArrived(reader); };
    services.appendBillText = [this](const std::string& text) {
        account_->BillPage()->AppendBillText(QString::fromStdString(text));
    };
    services.querySettlementBill = [this](const std::string& frame) {
        account_->BillPage()->QuerySettlementBill(QString::fromStdString(frame));
    };
}

void TfrmMain::AttachAccountPages() {
    bank_->AttachPage(tradePages_->widget(TradeQueryPages::PageBankReq));
    account_->AttachBillPage(tradePages_->widget(TradeQueryPages::PageQueryBill));
}

IBankAnswerHost* TfrmMain::BankAnswerHost() {
    return bank_.get();
}

void TfrmMain::AccountCommand(const QString& itemName) {
    if (!isVisible())
        return;
    if (itemName == u"NChangePass")
        account_->NChangePassClick();
    else if (itemName == u"mniNSetIdentityInfo")
        account_->mniNSetIdentityInfoClick();
    else if (itemName == u"mniNPreService")
        bank_->mniNPreServiceClick();
}

bool TfrmMain::IsScreenLocked() const {
    return account_ && account_->IsScreenLocked();
}

void TfrmMain::AutoLockScreen() {
    account_->NLockScreenClick();
}

void TfrmMain::OpenSystemMessages(int kind) {
    status_->MessagePopup().StopFlash();
    account_->OpenSystemMessages(kind);
}

void TfrmMain::OnPasswordChanged(bool success, const QString& text) {
    account_->OnPasswordChanged(success, text);
}

void TfrmMain::ShowFundPassCheck(bool show) {
    if (BankTransferPage* page = bank_->Page())
        page->ShowFundPassCheck(show);
}

void TfrmMain::OpenCfmmcBill(bool automatic) {
    account_->OpenCfmmcBill(!automatic);
}

void TfrmMain::AutoQueryBill() {
    account_->BillPage()->AutoQueryBill();
}

void TfrmMain::SetBillCalendarDate(const QDate& date) {
    account_->BillPage()->SetBillDate(date);
}
