/*
 * Passes the order road's questions on to the parts that own the state and keeps no copy of it.
 * Options are read from the session at the moment of the call, so a changed setting counts from
 * the next question on. Checks fill an order record from the session and send it over the trade
 * link, and their results come back apart from the call, except for the contract text check. The
 * answer dialogs and targets depend on pointers attached after construction, which decides what
 * can be asked before then.
 */
#include "OrderRoadRoles.h"

#include "AccountSession.h"
#include "FixedText.h"
#include "MainOrderAnswers.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderCancels.h"
#include "PositionDialogs.h"
#include "TFuturesZ4Comm.h"
#include "TfrmModiPrice.h"
#include "TradeLinkSupervisor.h"
#include "TradeSettings.h"

// Options ---------------------------------------------------------------------------

bool OrderOptions::ShfeMarketToLimitPrice() const {
    // The operator record keeps this option as a number; a value other than 0 switches it on.
    return session_.Operator().record().ShfeMOrderToHLPrice != 0;
}

bool OrderOptions::DonotClearLastEntrustData() const {
    return session_.Operator().record().DonotClearLastEntrustData != 0;
}

bool OrderOptions::AutoJumpToQuery() const {
    // The settings pointer may be null; the option then reads as off instead of being
    // dereferenced.
    const TradeSettings* settings = session_.Settings();
    return settings && settings->AutoJumpToQuery;
}

bool OrderOptions::UsePriceLink() const {
    return session_.Operator().record().UsePriceLink != 0;
}

bool OrderOptions::FollowAsLastPrice() const {
    const TradeSettings* settings = session_.Settings();
    return settings && settings->FollowAsLastPrice;
}

bool OrderOptions::OpenDropTodayAndHis() const {
    return session_.Operator().record().OpenDropTodayAndHis != 0;
}

bool OrderOptions::ShFirstCloseToday() const {
    return session_.Operator().record().SHFirstCloseToday != 0;
}

int OrderOptions::NormalDefaultKp() const {
    const TradeSettings* settings = session_.Settings();
    // Without settings the default is 0, the same value that a stored 0 gives.
    return settings ? settings->NormalDefaultKp : 0;
}

bool OrderOptions::AutoToStable() const {
    const TradeSettings* settings = session_.Settings();
    return settings && settings->AutoToStable;
}

// Checks ----------------------------------------------------------------------------

OrderInput OrderChecks::CodeRecord(const QString& code) const {
    // The braces value-initialise the record, so a field that a check does not write holds no
    // leftover memory when it is sent.
    OrderInput record{};
    session_.FillOrderHead(record.fund_account, record.password, record.op_station);
    FixedText::write(record.contract_code, code.trimmed().toStdString());
    return record;
}

bool OrderChecks::IsTradeLinkUp() const {
    return links_.IsLinkUp(0);
}

bool OrderChecks::BillUnconfirmed() const {
    return session_.BillUnconfirmed();
}

bool OrderChecks::OpenWithoutBillRight() const {
    return session_.OpenWithoutBillRight();
}

std::vector<TradingCodeEntry> OrderChecks::TradingCodes() const {
    return session_.TradingCodeList();
}

void OrderChecks::QueryContractInfo(const QString& code) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    // The order of the tests matters: the request goes out only with a trade object and a live
    // link, and the answers hear of it only when CheckContract reports success. Since answers_ is
    // tested last, a check made before AttachAnswers is still sent, just not noted.
    if (trade && links_.IsLinkUp(0) && trade->CheckContract(CodeRecord(code)) && answers_)
        answers_->ContractAsked(code);
}

bool OrderChecks::CheckContractText(const QString& code, ContractQuoteRecord& record) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    // Does not ask whether the link is up, unlike the two queries around it; without a trade
    // object it returns false and leaves the record untouched.
    return trade && trade->CheckContractText(code.trimmed().toStdString(), record);
}

void OrderChecks::QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                    const QString& price, const QString& hedge) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    // Returns silently, so a caller cannot tell from here that no query went out.
    if (!links_.IsLinkUp(0) || trade == nullptr)
        return;
    OrderInput record = CodeRecord(code);
    // Side, open/close, price and hedge go in as the caller's text; only the contract code is
    // trimmed, in CodeRecord.
    FixedText::write(record.entrust_bs, bs.toStdString());
    FixedText::write(record.futures_direction, kp.toStdString());
    FixedText::write(record.futu_entrust_price, price.toStdString());
    FixedText::write(record.hedge_type, hedge.toStdString());
    trade->CheckEntrustPrice(record);
}

void OrderChecks::QueryTradeAccountInfo() {
    if (TFuturesZ4Comm* trade = links_.TradeComm())
        trade->QueryTradeAccountInfo(session_.UserInfo());
}

// Answer dialogs --------------------------------------------------------------------

TfrmMiniEntrust* OrderAnswerDialogs::ShowingMiniEntrust() const {
    // Null has two causes here: the mini windows are not attached yet, or they report none
    // showing.
    return minis_ ? minis_->ShowingMiniEntrust() : nullptr;
}

bool OrderAnswerDialogs::ModifyPriceShowing() const {
    return cancels_.ModifyPriceDialog() != nullptr;
}

void OrderAnswerDialogs::ModifyPriceLimits(long long upLimit, long long downLimit, long long step) {
    // The dialog is looked up afresh for each answer, so limits that arrive after it has closed
    // are dropped.
    if (TfrmModiPrice* dialog = cancels_.ModifyPriceDialog())
        dialog->SetContractValues(upLimit, downLimit, step);
}

bool OrderAnswerDialogs::HoldDialogWaiting() const {
    // AttachPositionDialogs must have run before this and the three methods below, because the
    // pointer is used without a test.
    return positionDialogs_->HoldDialogWaiting();
}

void OrderAnswerDialogs::HoldDialogContract(TBizUnpacker& reader) {
    positionDialogs_->HoldDialogContract(reader);
}

bool OrderAnswerDialogs::LockDialogWaiting() const {
    return positionDialogs_->LockDialogWaiting();
}

void OrderAnswerDialogs::LockDialogContract(TBizUnpacker& reader) {
    positionDialogs_->LockDialogContract(reader);
}

// Answer targets --------------------------------------------------------------------

IContractAnswerTarget* OrderAnswerTargets::ContractAnswerTarget() {
    // Null until Attach; the conversion to the interface keeps a null pointer null, so callers can
    // test the result.
    return answers_;
}

IOrderEntryTarget* OrderAnswerTargets::OrderEntryTarget() {
    return answers_;
}

IOrderHintTarget* OrderAnswerTargets::OrderHintTarget() {
    return answers_;
}

IOrderRefreshQueries* OrderAnswerTargets::OrderRefreshQueries() {
    return answers_;
}
