/*
 * Turns a row of a position grid into orders. PositionRowAt reads the cells into a PositionRow,
 * the operation checks it and takes prices from a quote record, and the orders go out through the
 * sender, or straight over the trade link for one way of reversing. Side "1" buys and "2" sells,
 * while direction "1" opens and "2" closes, so a long position is closed with side "2". A row with
 * an empty code ends an operation without a message. Whatever has to wait for another order is put
 * on the follow-up list before that other order or its cancel is sent.
 */
#include "PositionOperations.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>

#include "AccountSession.h"
#include "BizPacket.h"
#include "ComposedText.h"
#include "ContractQuoteRecord.h"
#include "ControlTag.h"
#include "EntrustPlugins.h"
#include "EntrustSender.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IMessageLines.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OrderCancels.h"
#include "OrderPanel.h"
#include "PluginHostCodes.h"
#include "PositionDialogs.h"
#include "QueryInput.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

// Kind '0' is used here for whole sentences and log lines, while word() below passes '2' for the
// short terms found in cells and captions; the two are not interchangeable when a text is looked
// up.
QString message(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

QString word(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// A cell matches in its translated or its untranslated form, so the tests on side, hedge and
// subtotal hold whichever of the two the grid was filled with.
bool isWord(const QString& cell, const char* text) {
    return cell == word(text) || cell == QString::fromUtf8(text);
}

void box(QWidget* parent, const char* text, const QString& title,
         MessageIcon icon = MessageIcon::Warning) {
    MessageBoxService::inform(parent, message(text), title, icon);
}

// "0.000" in a snapshot price means none.
QString snapshotPrice(const char (&field)[16]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

bool noPrice(const QString& price) {
    return price.isEmpty() || price.toDouble() == 0;
}

// The best bid and ask of a snapshot, the last price standing in for a missing one and,
// on the exchange that allows no market order, the limits after that.
std::pair<QString, QString> bidAndAsk(const ContractQuoteRecord& quote, const QString& exchange) {
    QString bid = snapshotPrice(quote.buy_high_price);
    QString ask = snapshotPrice(quote.sale_low_price);
    const QString last = snapshotPrice(quote.futu_last_price);
    // Each side falls back on its own. With no bid, an ask of 3521 and a last price of 3520, the
    // pair is 3520 and 3521. The limits are tried only if the last price was missing as well, so
    // this step has to come first.
    if (noPrice(bid))
        bid = last;
    if (noPrice(ask))
        ask = last;
    if (!ExchangeRules::TakesMarketOrders(exchange)) {
        if (noPrice(bid))
            bid = snapshotPrice(quote.uplimited_price);
        if (noPrice(ask))
            ask = snapshotPrice(quote.downlimited_price);
    }
    return {bid, ask};
}

} // namespace

// Without a grid the row is -1, which PositionRowAt turns into an empty row, so callers need only
// test the code.
PositionOperations::PositionRow PositionOperations::CurrentPositionRow() const {
    StringGrid* grid = widgets_.tradePages->CurrentPositionGrid();
    return PositionRowAt(grid, grid ? grid->currentRow() : -1);
}

// Columns are found by name, so their order in the grid does not matter. A missing column reads as
// empty text, and a lot count that is empty or no whole number becomes 0. A row below 1 or past
// the end gives the default PositionRow.
PositionOperations::PositionRow PositionOperations::PositionRowAt(const StringGrid* grid,
                                                                  int row) const {
    PositionRow position;
    if (!grid || row < 1 || row >= grid->rowCount())
        return position;
    const auto cell = [&](const char* name) {
        const int column = grid->columnByName(QString::fromLatin1(name));
        return column < 0 ? QString() : grid->cell(column, row).trimmed();
    };
    position.code = cell("ContractCode");
    // Subtotal rows carry their caption in the code column. Clearing it makes them look like empty
    // rows, which is what keeps every operation here from trading on a subtotal.
    if (isWord(position.code, "买持小计") || isWord(position.code, "卖持小计"))
        position.code.clear();
    // Anything but the buy word, an empty cell included, reads as a short position.
    position.longSide = isWord(cell("EntrustBS"), "买入");
    position.exchange = cell("ExchType");
    position.hedgeWord = cell("HedgeType");
    position.tradingCode = cell("FutuAccount");
    position.todayOpen = cell("TodayOpen").toLongLong();
    position.hisOpen = cell("HisOpen").toLongLong();
    position.totalEnable = cell("TotalEnable").toLongLong();
    position.totalHold = cell("TotalHold").toLongLong();
    return position;
}

// The quote is selected first, whatever follows. After that exactly one path is taken: the fast
// close if the setting is on, else the plug-in in general mode with a module loaded, else the
// order panel. Without settings the fast close is skipped.
void PositionOperations::AdvGridQueryHoldDblClickCell(StringGrid* grid, int column, int row) {
    const PositionRow position = PositionRowAt(grid, row);
    if (position.code.isEmpty())
        return;
    if (quotes_)
        quotes_->SelectQuoteRow(position.code);
    if (session_.Settings() && session_.Settings()->DbFastClose) {
        FastClosePosition(grid, row);
        return;
    }
    const QString columnName =
        column >= 0 && column < grid->columnCount() ? grid->column(column).name : QString();
    if (plugins_.GeneralMode() && plugins_.HasModule()) {
        // The clicked column tells which lots are meant: 0 for today's, 1 for the earlier ones, 2
        // for all that can be closed, which is also the answer for a click on any other column.
        const int clicked = columnName == QLatin1String("TodayOpen") ? 0
                            : columnName == QLatin1String("HisOpen") ? 1
                                                                     : 2;
        const auto cell = [&](const char* name) {
            return grid->cell(grid->columnByName(QString::fromLatin1(name)), row).trimmed();
        };
        QString text;
        // The plug-in gets eight fields in this fixed order, joined by bars, with the cells passed
        // as shown rather than as parsed numbers. A click on TodayOpen in a row with 5, 2 and 3
        // lots ends in "5|2|3|0"; the chop removes the bar after the last field.
        for (const QString& field :
             {position.code, cell("EntrustBS"), position.hedgeWord, position.exchange,
              cell("TotalEnable"), cell("TodayOpen"), cell("HisOpen"), QString::number(clicked)})
            text += field + QLatin1Char('|');
        text.chop(1);
        plugins_.SendPluginText(PluginCommand::FillPosition, text);
        return;
    }
    OrderPanel::PositionFill fill;
    fill.code = position.code;
    fill.exchange = position.exchange;
    fill.tradingCode = position.tradingCode;
    fill.longSide = position.longSide;
    fill.hedged = isWord(position.hedgeWord, "套保");
    using Column = OrderPanel::PositionFill::Column;
    fill.column = columnName == QLatin1String("TodayOpen") ? Column::TodayOpen
                  : columnName == QLatin1String("HisOpen") ? Column::HisOpen
                                                           : Column::TotalEnable;
    fill.todayOpen = position.todayOpen;
    fill.hisOpen = position.hisOpen;
    fill.totalEnable = position.totalEnable;
    widgets_.orderPanel->FillFromPosition(fill);
}

// Closes without a dialog of its own. The lots still free are sent at once, and those held by
// pending closes are cancelled and queued to follow at the same price, so the two parts together
// aim at the whole position.
void PositionOperations::FastClosePosition(StringGrid* grid, int row) {
    const PositionRow position = PositionRowAt(grid, row);
    if (position.code.isEmpty())
        return;
    const QString side = position.longSide ? QStringLiteral("2") : QStringLiteral("1");
    const QString hedge =
        isWord(position.hedgeWord, "套保") ? QStringLiteral("1") : QStringLiteral("0");
    // Lots missing from today + history are tied up in pending close orders.
    const bool freePending = position.todayOpen + position.hisOpen < position.totalHold;
    std::unique_ptr<TBizUnpacker> pending;
    if (freePending)
        pending = FetchPendingCloses();
    ContractQuoteRecord quote{};
    // This check comes before any cancel or order, so a missing quote leaves the pending closes as
    // they were.
    if (!orders_.Checks().CheckContractText(position.code, quote)) {
        box(&window_, "取合约当前价格失败!", MessageTitles::operationHint());
        return;
    }
    const auto [bid, ask] = bidAndAsk(quote, position.exchange);
    // Against the quick close: a sell waits at the ask, a buy at the bid.
    const QString price = side == QLatin1String("1") ? bid : ask;
    // A failed query only shows a hint. The free lots are still closed below, while the pending
    // closes keep their old price.
    if (freePending && !pending)
        lines_.ShowEntrustHint(-1, EntrustSender::TimeStamp() +
                                       TransText(QStringLiteral("平仓挂单处理失败！"), '0'));
    else if (pending)
        RepricePendingCloses(*pending, position.code, side, price,
                             snapshotPrice(quote.uplimited_price),
                             snapshotPrice(quote.downlimited_price), OrderPurpose::FastCloseResend);
    // Only on exchanges whose closes carry the hedge flag is it sent; elsewhere the close goes as
    // "0" even for a hedge row.
    const QString closeHedge =
        ExchangeRules::ClosesCarryHedge(position.exchange) ? hedge : QStringLiteral("0");
    // The total passed is today's plus earlier lots, not totalHold, since the lots in pending
    // closes are not free yet and come back through the follow-ups. In the example of 10 held, the
    // legs are worked out for 7.
    for (const ExchangeRules::CloseLeg& leg :
         ExchangeRules::WholePositionClose(position.exchange, position.todayOpen, position.hisOpen,
                                           position.todayOpen + position.hisOpen))
        orders_.Sender()->SendEntrust(
            PositionOrder(position, side, leg.kp, price, QString::number(leg.lots), closeHedge),
            leg.noConfirm);
}

// Returns null when there is no trade link, and the caller must treat that as a failed query, not
// as an empty list.
std::unique_ptr<TBizUnpacker> PositionOperations::FetchPendingCloses() {
    if (!links_.TradeComm())
        return nullptr;
    QueryInput input = session_.NewQuery();
    FixedText::write(input.statusFilter, "027D");
    FixedText::write(input.positionStr, "99999999");
    return links_.TradeComm()->QueryEntrustsReply(input);
}

// Walks the whole reply and handles each match on its own, so several pending closes of one
// contract give as many cancels and follow-ups. The caller passes the limits along so that the
// follow-up has them with its price.
void PositionOperations::RepricePendingCloses(TBizUnpacker& pending, const QString& code,
                                              const QString& side, const QString& price,
                                              const QString& upLimit, const QString& downLimit,
                                              OrderPurpose purpose) {
    const auto field = [&](const char* name) {
        TBizField* value = pending.GetField(name);
        return value ? QString::fromStdString(value->AsString()).trimmed() : QString();
    };
    for (pending.First(); !pending.Eof(); pending.Next()) {
        // An order is left alone if it is for another contract, on the other side, or an opening
        // one. Dropping the direction test would also cancel opening orders on the same side.
        if (field("contract_code") != code.trimmed() || field("entrust_bs") != side.trimmed() ||
            field("futures_direction") == QLatin1String("1"))
            continue;
        const QString number = field("entrust_no");
        bool numeric = false;
        const int entrustNo = number.toInt(&numeric);
        // Only the unfilled part is sent again: an order for 5 lots with 2 filled is followed by
        // one for 3.
        const long long open =
            field("entrust_amount").toLongLong() - field("business_amount").toLongLong();
        // The follow-up is queued before the cancel is sent, so that it is already waiting when
        // the answer to the cancel comes in. An order number that is not numeric is stored as -1,
        // though the cancel below still uses the number's text.
        orders_.FollowUps()->Add(FollowUpOrders::Make(FollowUpReprice, orders_.TickCount(),
                                                      numeric ? entrustNo : -1, code, side,
                                                      field("futures_direction"), price,
                                                      QString::number(open), field("hedge_type"),
                                                      upLimit, downLimit, field("futures_account")),
                                 purpose);
        lines_.WriteLog(1, EntrustSender::TimeStamp() +
                               TransText(QStringLiteral("撤单改价，即将进行撤单操作"), '0'));
        orders_.Cancels().SendWithdraw(number);
    }
}

// Starts from InitOrderInput and overwrites only the fields that depend on the position. `lots`
// and `price` are written as given, so the callers must check and format them first.
OrderInput PositionOperations::PositionOrder(const PositionRow& position, const QString& side,
                                             const QString& kp, const QString& price,
                                             const QString& lots, const QString& hedge) const {
    OrderInput order = orders_.InitOrderInput();
    FixedText::write(order.contract_code, position.code.toStdString());
    FixedText::write(order.futures_account, position.tradingCode.toStdString());
    FixedText::write(order.entrust_bs, side.toStdString());
    FixedText::write(order.futures_direction, kp.toStdString());
    FixedText::write(order.futu_entrust_price, price.toStdString());
    FixedText::write(order.entrust_amount, lots.toStdString());
    FixedText::write(order.hedge_type, hedge.toStdString());
    return order;
}

// Closes the lots that can be closed at a price meant to trade at once: a long is sold at the bid,
// a short bought back at the ask. This is the other side of the spread from FastClosePosition, and
// pending closes are not touched.
void PositionOperations::btnQuickDropClick() {
    if (!links_.IsLinkUp(0)) {
        box(&window_, "交易服务器断开连接，请稍候重试！", MessageTitles::operationHint());
        return;
    }
    const PositionRow position = CurrentPositionRow();
    if (position.code.isEmpty())
        return;
    if (position.totalEnable <= 0) {
        box(&window_, "当前合约无可用仓位！", MessageTitles::operationHint());
        return;
    }
    ContractQuoteRecord quote{};
    if (!orders_.Checks().CheckContractText(position.code, quote)) {
        box(&window_, "获取合约当前价格失败!", MessageTitles::operationHint());
        return;
    }
    const auto [bid, ask] = bidAndAsk(quote, position.exchange);
    const QString side = position.longSide ? QStringLiteral("2") : QStringLiteral("1");
    QString price = position.longSide ? bid : ask;
    // Shown and sent with the decimals of the contract's step, as the order panel shows it.
    if (!price.isEmpty())
        price =
            widgets_.tradePages->CommGrid().FormatPriceByStep(position.code, price.toDouble(), 0);
    const QString hedge =
        isWord(position.hedgeWord, "套保") && ExchangeRules::ClosesCarryHedge(position.exchange)
            ? QStringLiteral("1")
            : QStringLiteral("0");
    // Without settings the order goes out unasked, unlike in ReversePosition, where missing
    // settings mean that the user is asked.
    if (session_.Settings() && session_.Settings()->QuickDropNeedConfirm) {
        TfrmHoldDone dialog(dialogs_, &window_);
        dialog.setStayOnTop(session_.StayOnTop());
        dialog.edtEntrustCode->setText(position.code);
        ControlTag::setHint(dialog.edtEntrustCode, position.exchange);
        dialog.edtFutuAccount->setText(position.tradingCode);
        dialog.edtEntrustBS->setText(word(position.longSide ? "卖出" : "买入"));
        ControlTag::setTag(dialog.edtEntrustBS, side.toInt());
        dialog.edtEntrustKP->setText(word("平仓"));
        dialog.edtEntrustPrice->setText(price);
        dialog.edtEntrustAmount->setText(QString::number(position.totalEnable));
        ControlTag::setHint(dialog.edtEntrustAmount, QString::number(position.totalEnable));
        // The fields are locked because the orders below use the local price and the row's lots,
        // not the dialog's text; an edit made here would have no effect.
        for (QLineEdit* edit : {dialog.edtEntrustPrice, dialog.edtEntrustAmount}) {
            edit->setReadOnly(true);
            edit->setStyleSheet(QStringLiteral("background-color: palette(button);"));
        }
        ControlTag::setHint(&dialog, word("快捷平仓"));
        if (dialog.exec() != TfrmHoldDone::ResultOk)
            return;
    }
    // The total is totalEnable, the figure the dialog showed, and the exchange's rules divide it
    // into legs. Each leg brings its own direction and its own choice on confirmation.
    for (const ExchangeRules::CloseLeg& leg : ExchangeRules::WholePositionClose(
             position.exchange, position.todayOpen, position.hisOpen, position.totalEnable))
        orders_.Sender()->SendEntrust(
            PositionOrder(position, side, leg.kp, price, QString::number(leg.lots), hedge),
            leg.noConfirm);
}

// Closes the position and opens the same lots the other way. Both orders are on the same side: a
// long of 4 is sold 4 to close and sold 4 again to open. DropOpenType decides whether the opening
// waits for the closes or is sent right behind them.
void PositionOperations::ReversePosition(bool marketReverse) {
    const QString caption = word(marketReverse ? "市价反手" : "反向开仓");
    // The unconfirmed bill blocks this command because it also opens a position; the quick close,
    // which only closes, has no such test.
    if (orders_.Checks().BillUnconfirmed() && !orders_.Checks().OpenWithoutBillRight()) {
        box(&window_, "帐单尚未确认！", caption);
        return;
    }
    if (!links_.IsLinkUp(0)) {
        box(&window_, "交易服务器断开连接，请稍候重试！", MessageTitles::operationHint());
        return;
    }
    // The mode lives for the whole command.
    const PositionDialogs::Mode mode = dialogs_.ReverseMode(marketReverse);
    const PositionRow position = CurrentPositionRow();
    if (position.code.isEmpty())
        return;
    if (position.totalEnable <= 0) {
        box(&window_, "当前合约无可用仓位！", MessageTitles::operationHint());
        return;
    }
    const QString side = position.longSide ? QStringLiteral("2") : QStringLiteral("1");
    // A second reverse of the same kind, contract and side is refused while the first still waits,
    // as it would otherwise queue its opening twice. The two kinds are looked up separately.
    if (orders_.FollowUps()->Waiting(marketReverse ? FollowUpMarketReverse : FollowUpReverseOpen,
                                     position.code, side)) {
        MessageBoxService::inform(&window_,
                                  message(marketReverse
                                              ? "该笔持仓正在进行[市价反手]操作,请稍候再试!"
                                              : "该笔持仓正在进行[反向开仓]操作,请稍候再试!"),
                                  caption, MessageIcon::None);
        return;
    }
    TfrmHoldDone dialog(dialogs_, &window_);
    dialog.setStayOnTop(session_.StayOnTop());
    // Declared after the dialog, so it is destroyed before it and never outlives the dialog it
    // refers to.
    const auto shown = dialogs_.Showing(dialog);
    dialog.edtEntrustCode->setText(position.code);
    ControlTag::setHint(dialog.edtEntrustCode, position.exchange);
    dialog.edtFutuAccount->setText(position.tradingCode);
    dialog.edtEntrustBS->setText(word(position.longSide ? "卖出" : "买入"));
    ControlTag::setTag(dialog.edtEntrustBS, side.toInt());
    const bool hedgeApart = widgets_.tradePages->HoldsByHedgeTicked();
    dialog.chkHedge->setVisible(hedgeApart);
    dialog.chkHedge->setChecked(hedgeApart && isWord(position.hedgeWord, "套保") &&
                                ExchangeRules::ClosesCarryHedge(position.exchange));
    dialog.edtEntrustAmount->setText(QString::number(position.totalEnable));
    ControlTag::setHint(dialog.edtEntrustAmount, QString::number(position.totalEnable));
    ControlTag::setHint(&dialog, caption);
    dialog.edtEntrustKP->setText(caption);
    // Shown with the decimals of the contract's step, as the order panel shows prices.
    const auto stepped = [&](const QString& price) {
        return widgets_.tradePages->CommGrid().FormatPriceByStep(position.code, price.toDouble(),
                                                                 0);
    };
    // With confirmation the contract's data is requested and the dialog runs with its price open
    // to the user. Without it the dialog is never run and serves only as a holder of values, so
    // the price must be put in here: the bid for closing a long, the ask for closing a short.
    if (!marketReverse) {
        const bool confirm = !session_.Settings() || session_.Settings()->DopOpenNeedConfirm;
        if (confirm) {
            orders_.QueryContractInfo(position.code);
        } else {
            ContractQuoteRecord quote{};
            if (orders_.Checks().CheckContractText(position.code, quote))
                dialog.edtEntrustPrice->setText(stepped(snapshotPrice(
                    position.longSide ? quote.buy_high_price : quote.sale_low_price)));
        }
        if (confirm && dialog.exec() != TfrmHoldDone::ResultOk)
            return;
    } else {
        // Price "0" goes with a market order. An exchange that takes none gets a limit price
        // chosen by direction instead, and without a quote the command stops before anything is
        // sent.
        QString price = QStringLiteral("0");
        if (!ExchangeRules::TakesMarketOrders(position.exchange)) {
            ContractQuoteRecord quote{};
            if (!orders_.Checks().CheckContractText(position.code, quote)) {
                box(&window_, "取合约当前价格失败!", MessageTitles::hint());
                return;
            }
            // The close sells a long position and buys back a short one.
            price = stepped(ExchangeRules::LimitForMarket(!position.longSide,
                                                          snapshotPrice(quote.uplimited_price),
                                                          snapshotPrice(quote.downlimited_price)));
        }
        dialog.edtEntrustPrice->setText(price);
        dialog.edtEntrustPrice->setReadOnly(true);
        dialog.edtEntrustPrice->setStyleSheet(QStringLiteral("background-color: palette(button);"));
        if ((!session_.Settings() || session_.Settings()->QuickDropOpenNeedConfirm) &&
            dialog.exec() != TfrmHoldDone::ResultOk)
            return;
    }
    // From here on the dialog's fields are the source, so the user's changes count. The price is
    // normalised, "3520.00" becoming "3520", and an empty field becomes "0".
    QString price = dialog.edtEntrustPrice->text().trimmed();
    price = price.isEmpty() ? QStringLiteral("0") : QString::number(price.toDouble(), 'g', 15);
    const QString lots = dialog.edtEntrustAmount->text().trimmed();
    const QString hedge = dialog.chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // One order for all the lots goes in, and the exchange's rules may return several, depending
    // on how many lots were opened today.
    const std::vector<OrderInput> closes = ExchangeRules::CloseOrders(
        position.exchange, PositionOrder(position, side, QStringLiteral("2"), price, lots, hedge),
        position.todayOpen);
    // 0 queues the openings behind the closes, and 1 sends the opening without waiting. The log
    // below shows the value plus one, so 0 appears as way 1.
    const int dropOpenType = session_.Settings() ? session_.Settings()->DropOpenType : 0;
    // The open's hedge: a hedge row whose close went without the flag opens as hedge too.
    const QString openHedge =
        isWord(position.hedgeWord, "套保") && !ExchangeRules::ClosesCarryHedge(position.exchange)
            ? QStringLiteral("1")
            : hedge;
    // The opening takes its direction code and lots from one close order, so each close is matched
    // by an opening of its own size. The order number is not known yet and is set to -1.
    const auto followUpOf = [&](const OrderInput& order) {
        return FollowUpOrders::Make(
            marketReverse ? FollowUpMarketReverse : FollowUpReverseOpen, orders_.TickCount(), -1,
            position.code, side,
            QString::fromStdString(FixedText::readTrimmed(order.futures_direction)), price,
            QString::fromStdString(FixedText::readTrimmed(order.entrust_amount)), openHedge,
            QString(), QString(), position.tradingCode);
    };
    // The follow-ups must be listed before the closes are sent, or an early answer could find
    // nothing to act on. They are added from the last close to the first.
    if (dropOpenType == 0) {
        for (auto order = closes.rbegin(); order != closes.rend(); ++order)
            orders_.FollowUps()->Add(followUpOf(*order));
    }
    lines_.WriteLog(
        1, EntrustSender::TimeStamp() +
               TransText(marketReverse ? QStringLiteral("市价反手") : QStringLiteral("反向开仓"),
                         '0') +
               u'[' + TransText(QStringLiteral("方式"), '0') + QString::number(dropOpenType + 1) +
               TransText(QStringLiteral("]，即将进行平仓操作"), '0'));
    for (const OrderInput& close : closes)
        orders_.Sender()->SendEntrust(close, 0);
    // A single opening for the full lots goes straight over the trade link, not through the
    // sender, so the request hook has to be called here, and only if PlaceEntrust reports success.
    if (dropOpenType == 1) {
        OrderInput open =
            PositionOrder(position, side, QStringLiteral("1"), price, lots, openHedge);
        lines_.WriteLog(
            1, EntrustSender::TimeStamp() +
                   ComposedText::Labelled(
                       TransText(marketReverse ? QStringLiteral("市价反手[方式2]，发送新委托")
                                               : QStringLiteral("反向开仓[方式2]，发送新委托"),
                                 '0'),
                       FollowUpOrders::DetailText(open, false), QStringLiteral("：")));
        if (links_.TradeComm() &&
            links_.TradeComm()->PlaceEntrust(open, nullptr,
                                             OrderPurposeText(marketReverse
                                                                  ? OrderPurpose::MarketReverseOpen
                                                                  : OrderPurpose::ReverseOpen)))
            orders_.AfterRequestHook(ServerFunction::PlaceEntrust);
    }
}

// Evens out the two sides of a contract by opening the difference on the smaller one. With 5 long
// and 2 short it sells 3 to open. The row supplies just the contract; the lots come from the quote
// record.
void PositionOperations::FastLockPosition() {
    const PositionRow position = CurrentPositionRow();
    if (position.code.isEmpty())
        return;
    ContractQuoteRecord quote{};
    if (!orders_.Checks().CheckContractText(position.code, quote)) {
        box(&window_, "获取合约当前价格失败！", MessageTitles::operationHint());
        return;
    }
    const long long longLots =
        QString::fromStdString(FixedText::readTrimmed(quote.buy_amount)).toLongLong();
    const long long shortLots =
        QString::fromStdString(FixedText::readTrimmed(quote.sale_amount)).toLongLong();
    // Equal sides leave nothing to lock, and the message tells a contract with no lots from one
    // already balanced.
    if (longLots == shortLots) {
        box(&window_, longLots == 0 ? "当前合约无可用仓位！" : "在买卖方向仓位相同！",
            MessageTitles::operationHint());
        return;
    }
    const bool buy = longLots < shortLots;
    // The order takes the opposite best price, the ask for a buy and the bid for a sell. A price
    // below 0.00001 counts as none and the last price is used.
    QString price = snapshotPrice(buy ? quote.sale_low_price : quote.buy_high_price);
    if (price.toDouble() < 0.00001)
        price = snapshotPrice(quote.futu_last_price);
    OrderInput order = orders_.InitOrderInput();
    FixedText::write(order.contract_code, position.code.toStdString());
    FixedText::write(order.entrust_bs, buy ? "1" : "2");
    FixedText::write(order.futures_direction, "1");
    FixedText::write(order.futu_entrust_price, price.toStdString());
    FixedText::write(order.entrust_amount,
                     std::to_string(buy ? shortLots - longLots : longLots - shortLots));
    lines_.WriteLog(1, EntrustSender::TimeStamp() +
                           TransText(QStringLiteral("即将进行锁仓操作"), '0'));
    orders_.Sender()->SendEntrust(order, 0);
}

// The bill and the link are checked here for both ways of locking; FastLockPosition and
// LockPositionByDialog do not repeat these checks, so they rely on being reached through this
// method.
void PositionOperations::mniNLockHoldClick() {
    if (orders_.Checks().BillUnconfirmed() && !orders_.Checks().OpenWithoutBillRight()) {
        box(&window_, "帐单尚未确认！", word("锁仓"));
        return;
    }
    if (!links_.IsLinkUp(0)) {
        box(&window_, "交易服务器断开连接，请稍候重试！", MessageTitles::operationHint());
        return;
    }
    if (session_.Settings() && session_.Settings()->FastLockHold) {
        FastLockPosition();
        return;
    }
    // Kept in a local so that it lasts until LockPositionByDialog has returned.
    const PositionDialogs::Mode mode = dialogs_.LockMode();
    LockPositionByDialog();
}

void PositionOperations::LockPositionByDialog() {
    const PositionRow position = CurrentPositionRow();
    if (position.code.isEmpty())
        return;
    if (position.totalEnable <= 0) {
        box(&window_, "当前合约无可用仓位！", MessageTitles::operationHint());
        return;
    }
    TfrmLockHold dialog(dialogs_, &window_);
    const auto shown = dialogs_.Showing(dialog);
    dialog.edtEntrustCode->setText(position.code);
    ControlTag::setHint(dialog.edtEntrustCode, position.exchange);
    dialog.edtFutuAccount->setText(position.tradingCode);
    if (dialog.exec() != TfrmLockHold::ResultOk)
        return;
    // Side and direction are read from the hints of their fields, which hold the codes; the
    // visible text is a word for the user.
    const QString side = ControlTag::hint(dialog.edtEntrustBS);
    OrderInput order = orders_.InitOrderInput();
    FixedText::write(order.contract_code, dialog.edtEntrustCode->text().trimmed().toStdString());
    FixedText::write(order.entrust_bs, side.toStdString());
    FixedText::write(order.futures_direction, ControlTag::hint(dialog.edtEntrustKP).toStdString());
    FixedText::write(order.futu_entrust_price,
                     dialog.edtEntrustPrice->text().trimmed().toStdString());
    // Passing the text through a number drops stray signs and leading zeros: "05" is sent as "5",
    // and text that is no number as "0".
    const long long lots = dialog.edtEntrustAmount->text().trimmed().toLongLong();
    FixedText::write(order.entrust_amount, std::to_string(lots));
    FixedText::write(order.hedge_type, dialog.chkHedge->isChecked() ? "1" : "0");
    FixedText::write(order.futures_account, dialog.edtFutuAccount->text().trimmed().toStdString());
    // Only a close splits; a lock by opening sends the order as it is.
    const long long today =
        side == QLatin1String("1") ? dialog.TodaySellOpen() : dialog.TodayBuyOpen();
    const std::vector<OrderInput> orders =
        FixedText::readTrimmed(order.futures_direction) == "2"
            ? ExchangeRules::CloseOrders(ControlTag::hint(dialog.edtEntrustCode), order, today)
            : std::vector<OrderInput>{order};
    lines_.WriteLog(1, EntrustSender::TimeStamp() +
                           TransText(QStringLiteral("即将进行锁仓操作"), '0'));
    for (const OrderInput& sent : orders)
        orders_.Sender()->SendEntrust(sent, 0);
}
