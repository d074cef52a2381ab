/*
 * Turns a position row into the order that closes it. Contract, side and hedge are set first and
 * price and lots emptied; then the clicked column, the exchange's rules and two options decide the
 * close item and lots. The contract query goes out early, and the pending price fill lets its
 * answer supply the price.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ControlTag.h"
#include "ExchangeRules.h"
#include "IOrderPanelHost.h"
#include "OrderPanel.h"

namespace {

// Open/close items of the panel's box.
constexpr int kClose = 1;
constexpr int kCloseToday = 2;
constexpr int kCloseTodayAndClose = 3;

} // namespace

bool OrderPanel::FillFromPosition(const PositionFill& position) {
    const QString code = position.code.trimmed();
    cbbEntrustCode->setEditText(code);
    ControlTag::setHint(cbbEntrustCode, position.exchange);
    edtEntrustPrice->clear();
    // Forgets an earlier typed price, which would otherwise keep the contract answer from filling
    // the field.
    priceTyped_ = false;
    edtEntrustAmount->clear();
    GetTradingCode(position.exchange, position.tradingCode.trimmed());
    host_.checks.QueryContractInfo(code);
    // The price link would put its own lots and price in while the side turns.
    priceLinkHeld_ = true;
    // Closing reverses the side: a long position sells (1), a short one buys (0).
    SelectSide(position.longSide ? 1 : 0);
    cbbEntrustBSChange();
    priceLinkHeld_ = false;
    // On the fourth exchange the trading code carries the hedge kind.
    if (!ExchangeRules::HedgeInTradingCode(position.exchange))
        chkHedge->setChecked(position.hedged && ExchangeRules::ClosesCarryHedge(position.exchange));

    using Column = PositionFill::Column;
    Column column = position.column;
    // A clicked column holding 0 falls back to the total, so the click still gives an order while
    // anything can be closed.
    if ((column == Column::TodayOpen && position.todayOpen == 0) ||
        (column == Column::HisOpen && position.hisOpen == 0))
        column = Column::TotalEnable;
    const long long chosen = column == Column::TodayOpen ? position.todayOpen
                             : column == Column::HisOpen ? position.hisOpen
                                                         : position.totalEnable;
    // By now the contract query is out and side and hedge are set; only the close item, lots and
    // price fill are skipped.
    if (chosen == 0)
        return false;
    SetKpItems(position.exchange);
    int kp = kClose;
    long long lots = chosen;
    if (ExchangeRules::KeepsTodayApart(position.exchange)) {
        const bool both = position.todayOpen != 0 && position.hisOpen != 0;
        const bool firstToday = host_.options.ShFirstCloseToday();
        // With 3 lots of today and 5 earlier, the total column gives close-today 3 when today goes
        // first, otherwise close 5.
        if (column == Column::TodayOpen || (column == Column::TotalEnable && firstToday && both)) {
            kp = kCloseToday;
            lots = position.todayOpen;
        } else if (position.hisOpen != 0) {
            lots = position.hisOpen;
        } else {
            kp = kCloseToday;
            lots = position.todayOpen;
        }
        // The same 3 and 5 with a total of 8 become one combined item for 8 lots, overriding the
        // choice above.
        if (host_.options.OpenDropTodayAndHis() && !firstToday && column == Column::TotalEnable &&
            both) {
            kp = kCloseTodayAndClose;
            lots = position.totalEnable;
        }
    }
    SetKp(kp);
    edtEntrustAmount->setText(QString::number(lots));
    SetPendingPriceFill();
    edtEntrustPrice->setFocus();
    return true;
}
