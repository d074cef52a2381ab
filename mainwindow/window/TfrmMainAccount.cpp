#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "OutsideLibraryHost.h"
#include "StatusLine.h"
#include "TQnFuMsgHint.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

// The main window's side of the bank and bill pages, the booking window and the
// account dialogs; the work itself is in MainBankServices and MainAccountServices.

void TfrmMain::addAccountPageServices(TradeQueryPagesServices& services) {
    services.transferPage = bank_.get();
    services.billPage = account_.get();
}

void TfrmMain::attachAccountPages() {
    bank_->attachPage(widgets_.tradePages->widget(TradeQueryPages::PageBankReq));
    account_->attachBillPage(widgets_.tradePages->widget(TradeQueryPages::PageQueryBill));
}

bool TfrmMain::IsScreenLocked() const {
    return account_ && account_->IsScreenLocked();
}

void TfrmMain::OpenSystemMessages(int kind) {
    widgets_.status->MessagePopup().StopFlash();
    account_->OpenSystemMessages(kind);
}
