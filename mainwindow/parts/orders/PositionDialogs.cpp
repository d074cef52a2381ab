/*
 * Feeds contract answers into the reverse form and the lock dialog, and serves what these dialogs
 * ask of the session, the trade link and the price formatting. An answer is taken only while a
 * dialog is registered through Showing and its mode is on; both end with the scopes that hold
 * them, so a late answer is dropped.
 */
#include "PositionDialogs.h"

#include <cmath>

#include <QLineEdit>

#include "AccountSession.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "IPanelContracts.h"
#include "MainOrderRoad.h"
#include "QueryInput.h"
#include "TFuturesZ4Comm.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "TradeLinkSupervisor.h"

namespace {

QString fieldText(TBizUnpacker& reader, const char* name) {
    TBizField* value = reader.GetField(name);
    return value ? QString::fromStdString(value->AsString()).trimmed() : QString();
}

} // namespace

void PositionDialogs::LockDialogContract(TBizUnpacker& reader) {
    if (!LockDialogWaiting())
        return;
    TfrmLockHold::ContractValues values;
    // The best prices stay text, while step and limits become numbers.
    values.bestAsk = fieldText(reader, "sale_low_price");
    values.bestBid = fieldText(reader, "buy_high_price");
    values.priceStep = fieldText(reader, "futu_price_step").toDouble();
    values.upLimit = fieldText(reader, "uplimited_price").toDouble();
    values.downLimit = fieldText(reader, "downlimited_price").toDouble();
    values.exchange = fieldText(reader, "futu_exch_type");
    lockHold_->ApplyContract(values, false);
}

void PositionDialogs::HoldDialogContract(TBizUnpacker& reader) {
    if (!HoldDialogWaiting())
        return;
    // Turns a decimal text into whole ten-thousandths: "0.2" becomes 2000 and "3500.5" becomes
    // 35005000. Rounding rather than truncating keeps a product just below a whole number from
    // losing one unit.
    const auto units = [&](const char* name) {
        return std::llround(fieldText(reader, name).toDouble() * 10000);
    };
    // The side is the tag of the side box: 1 takes the lowest sale price, 2 the highest buy price.
    // With another tag the price box is left alone, yet the limits below are still set.
    const int side = static_cast<int>(ControlTag::tag(holdDone_->edtEntrustBS));
    const QString price = fieldText(reader, side == 1 ? "sale_low_price" : "buy_high_price");
    if (side == 1 || side == 2)
        holdDone_->edtEntrustPrice->setText(
            FormatPriceByStep(holdDone_->edtEntrustCode->text().trimmed(), price.toDouble(),
                              fieldText(reader, "futu_price_step").toDouble()));
    holdDone_->SetContractValues(units("uplimited_price"), units("downlimited_price"),
                                 units("futu_price_step"));
}

void PositionDialogs::QueryHoldings(const QString& code, bool byHedge, const QString& tradingCode) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return;
    // Starts from the session's query record and narrows it to contract and trading code.
    QueryInput input = session_.NewQuery();
    FixedText::write(input.contractCode, code.trimmed().toStdString());
    FixedText::write(input.futuresAccount, tradingCode.trimmed().toStdString());
    input.actionIn = byHedge ? 1 : 0;
    comm->QueryHolds(input);
}

void PositionDialogs::CheckContract(const QString& code) {
    orders_.QueryContractInfo(code);
}

bool PositionDialogs::TradeLinkDown() const {
    return !links_.IsLinkUp(TradeLinkSupervisor::TradeLink);
}

QString PositionDialogs::FormatPriceByStep(const QString& code, double price, double step) const {
    return contracts_.FormatPriceByStep(code, price, step);
}

std::uint32_t PositionDialogs::TickCount() const {
    return ClockService::current().tickCount();
}

bool PositionDialogs::LockHoldShowing() const {
    // Being registered is not enough: the pointer is set by Showing, which does not itself make
    // the dialog visible.
    return lockHold_ && lockHold_->isVisible();
}

StringGrid* PositionDialogs::LockHoldGrid() const {
    // Callers must expect null whenever the lock dialog is not on screen.
    return LockHoldShowing() ? lockHold_->AdvGrid_LockHold : nullptr;
}
