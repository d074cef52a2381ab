#include <cstring>

#include "EntrustSender.h"
#include "FixedText.h"
#include "GbkText.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"

bool TfrmMain::BillUnconfirmed() const {
    return OperatorText(OperatorField::TabConfirmFlag) == "1";
}

bool TfrmMain::OpenWithoutBillRight() const {
    return operator_.record().OpenWithoutBillRight != 0;
}

bool TfrmMain::ShfeMarketToLimitPrice() const {
    return operator_.record().ShfeMOrderToHLPrice != 0;
}

bool TfrmMain::DonotClearLastEntrustData() const {
    return operator_.record().DonotClearLastEntrustData != 0;
}

bool TfrmMain::SendEntrust(const OrderInput& record, int noConfirm) {
    return entrustSender_->SendEntrust(record, noConfirm);
}

void TfrmMain::FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                             char (&opStation)[40]) const {
    std::memcpy(fundAccount, userInfo_.fundAccount, sizeof fundAccount);
    std::memcpy(password, userInfo_.password, sizeof password);
    std::memcpy(opStation, userInfo_.opStation, sizeof opStation);
}

bool TfrmMain::ConfirmEntrustSet() const {
    return operator_.record().ConfirmEntrust != 0;
}

bool TfrmMain::PlaceEntrust(const OrderInput& record) {
    return tradeComm_ && tradeComm_->PlaceEntrust(record);
}

bool TfrmMain::PlaceArbitEntrust(const ArbitOrderInput& record) {
    return tradeComm_ && tradeComm_->PlaceArbitEntrust(record);
}

void TfrmMain::WriteEntrustLog(const std::string& entry) {
    WriteLog(1, QString::fromStdString(entry));
}
