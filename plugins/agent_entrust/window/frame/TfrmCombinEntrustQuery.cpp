// The agent window's part of the query page's bill answers.

#include "AgentBillPage.h"
#include "TfrmCombinEntrust.h"

void TfrmCombinEntrust::ClearBillMemo() {
    billPage_->ClearMemo();
}

void TfrmCombinEntrust::OnBill(TBizUnpacker& reader, int returnCode) {
    billPage_->OnBill(reader, returnCode);
}

void TfrmCombinEntrust::OnBillConfirm(TBizUnpacker& reader, int returnCode) {
    billPage_->OnBillConfirm(reader, returnCode);
}
