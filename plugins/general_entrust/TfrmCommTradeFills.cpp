/*
 * Fills the order-entry fields from texts and answers handed to the window: a quote line, a held
 * position, a parked combination order, or an answer packet shown in the hint. The quote and
 * position paths settle the order type first, then code, trading codes and side, and write the
 * lots after the side and open/close handlers have run, so theirs is the last word. ApplyPriceLink
 * and FillFromQuote share defaultAmounts, whose row for a contract gives buy lots, sell lots and a
 * price offset. Both of them and FillFromPosition also ask for a contract check through
 * SendCheckCode.
 */
#include <cstring>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "DefaultAmountTable.h"
#include "DropDownComboBox.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "NumberText.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "PriceLinkQuote.h"
#include "TDLLInitParam.h"
#include "TRCResetEntrustStyle.h"
#include "TToolKit.h"
#include "TfrmCommTrade.h"
#include "uTranslation.h"

namespace {

// Fifteen significant digits hide binary rounding from price sums: 0.1 + 0.2 becomes "0.3", and
// 3500.0 becomes "3500" without trailing zeros.
QString FillsShortest(double value) {
    return QString::number(value, 'g', 15);
}

// The fallback is 0, so the limit comparisons below treat a price text that gives no number as 0.
double FillsNumber(const QString& text) {
    return NumberTextOr(text, 0);
}

QString Field(const QString& text, int n, QChar separator) {
    return TToolKit::GetSubField(text, n, separator);
}

// Words put into the boxes and words searched for later both pass through here, so
// FillFromPosition's text matches work in the interface language.
QString Dict(const char* word) {
    return TransText(QString::fromUtf8(word), '2');
}

} // namespace

// Rebuilds the trading-code box for one exchange. With no code list at all the box keeps its old
// items; with a list but no entry for this exchange it ends up empty, with a message in both
// cases.
void TfrmCommTrade::FillTradingCodes(const QString& exchange) {
    const PluginTradingCodeList* codes = initParam_ ? initParam_->TradingCodes : nullptr;
    if (codes == nullptr || codes->empty()) {
        ShowMessageLine(0, TransText(QStringLiteral("获取交易编码失败!"), '0'));
        return;
    }
    ControlTag::setHint(cbbFutuAccount, exchange);
    QString remembered;
    const bool hedgeInCode = ExchangeRules::HedgeInTradingCode(exchange);
    // Read before clear() wipes the box. A single item needs no remembering, since the first row
    // is picked anyway; the part after "|" is dropped.
    if (hedgeInCode && cbbFutuAccount->count() > 1)
        remembered = cbbFutuAccount->currentText().section(QLatin1Char('|'), 0, 0);
    cbbFutuAccount->clear();
    for (const TradingCodeEntry& entry : *codes) {
        if (QString::fromStdString(FixedText::readTrimmed(entry.exchange)) != exchange)
            continue;
        const QString code = QString::fromStdString(FixedText::readTrimmed(entry.futuresAccount));
        if (!hedgeInCode) {
            cbbFutuAccount->addItem(code);
            continue;
        }
        const QString rights = QString::fromStdString(FixedText::readTrimmed(entry.futuresRights));
        // Blank rights count as "A". An entry with rights other than A, B or C gets no row where
        // the hedge kind belongs to the trading code.
        if (rights.isEmpty() || rights == u"A")
            cbbFutuAccount->addItem(code + QLatin1Char('|') + Dict("投机"));
        else if (rights == u"B")
            cbbFutuAccount->addItem(code + QLatin1Char('|') + Dict("套保"));
        else if (rights == u"C")
            cbbFutuAccount->addItem(code + QLatin1Char('|') + Dict("套利"));
    }
    if (cbbFutuAccount->count() == 0) {
        ShowMessageLine(0, TransText(QStringLiteral("没有该市场交易编码!"), '0'));
        return;
    }
    // Matches on the code before "|", so the first row with that code is taken whatever its hedge
    // word. If the code is gone, found stays -1 and the box shows no selection, which leaves the
    // choice to the trader.
    if (!remembered.isEmpty()) {
        int found = -1;
        for (int i = 0; i < cbbFutuAccount->count() && found < 0; ++i)
            if (cbbFutuAccount->itemText(i).section(QLatin1Char('|'), 0, 0) == remembered)
                found = i;
        cbbFutuAccount->setCurrentIndex(found);
    } else {
        cbbFutuAccount->setCurrentIndex(0);
    }
}

// A null answer clears the hint, while order types 5 and 6 leave it untouched. Lines are built in
// full before ShowHint, so a failure halfway shows no partial text.
void TfrmCommTrade::ShowQuoteHint(TBizUnpacker* answer) {
    if (answer == nullptr) {
        ShowHint(QString());
        return;
    }
    if (OrderType() > 4)
        return;
    try {
        const auto text = [&](const char* name) {
            return QString::fromStdString(AnswerText::Field(*answer, name)).trimmed();
        };
        const QString step = QString::number(FillsNumber(text("futu_price_step")), 'f', 3);
        // As many decimals as the step shows when printed "0.###".
        QString shown = step;
        // The decimal point stops the loop, so whole digits survive: "10.000" becomes "10." and
        // gives 0 decimals, "0.200" becomes "0.2" and gives 1, and "0.005" gives 3.
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        const int dot = static_cast<int>(shown.indexOf(QLatin1Char('.')));
        const int decimals = dot < 0 ? 0 : static_cast<int>(shown.size()) - dot - 1;
        const auto price = [&](const char* name) {
            return QString::number(FillsNumber(text(name)), 'f', decimals);
        };
        const QStringList lines = {
            ComposedText::Labelled(Dict("可用金"), QString::fromStdString(TToolKit::FormatAmount(
                                                       FillsNumber(text("enable_balance"))))),
            ComposedText::Labelled(
                Dict("买持") + QLatin1Char('/') + Dict("卖持"),
                QString::number(static_cast<long long>(FillsNumber(text("buy_amount")))) +
                    QLatin1Char('/') +
                    QString::number(static_cast<long long>(FillsNumber(text("sale_amount"))))),
            ComposedText::Labelled(Dict("涨停价"), price("uplimited_price")),
            ComposedText::Labelled(Dict("跌停价"), price("downlimited_price")),
        };
        ShowHint(lines.join(QStringLiteral("\r\n")));
    } catch (...) {
        // A field that cannot be read leaves the hint as it is.
    }
}

// Does nothing with the link off or the code box empty. Without a default-amount row the price and
// lots stay as they are, but the contract check and the host's contract display still follow.
void TfrmCommTrade::ApplyPriceLink() {
    if (!options.UsePriceLink || cbbEntrustCode->currentText().isEmpty())
        return;
    QString code = cbbEntrustCode->currentText().trimmed();
    cbbEntrustCode->setEditText(code);
    const int row = DefaultAmountTable::Find(defaultAmounts, code);
    if (row >= 0) {
        const QString line = defaultAmounts[row];
        PriceLinkQuote quote{};
        // The request carries at most seven characters of the code. The same record is read right
        // after Send, so the reply has to be in it by then, including the code that goes back into
        // the box.
        FixedText::write(quote.Code, code.left(7).toStdString());
        PluginChannel::Send(&quote, sizeof quote, PluginService::QuoteOfContract, 0);
        code = QString::fromStdString(FixedText::readTrimmed(quote.Code));
        cbbEntrustCode->setEditText(code);
        const auto value = [](const char(&field)[16]) {
            return FillsNumber(QString::fromStdString(FixedText::readTrimmed(field)));
        };
        const double offset = FillsNumber(DefaultAmountTable::Field(line, 3));
        const double downLimit = value(quote.DownLimitPrice);
        const double upLimit = value(quote.UpLimitPrice);
        double price = 0;
        // Hint "2" is the sell side: it goes below the best bid and no lower than the down limit.
        // Bid 3500 with offset 2 gives 3498; with a down limit of 3499 it gives 3499.
        if (ControlTag::hint(cbbEntrustBS) == u"2") {
            price = value(quote.BuyPrice1) - offset;
            if (downLimit >= price)
                price = downLimit;
            edtEntrustAmount->setText(DefaultAmountTable::Field(line, 2));
        } else {
            price = value(quote.SellPrice1) + offset;
            // A buy goes above the best ask. Reaching the up limit gives the up limit, and so does
            // a result at or below the down limit: an ask of 0 with offset 2 gives 2, which
            // becomes the up limit.
            if (upLimit <= price || downLimit >= price)
                price = upLimit;
            edtEntrustAmount->setText(DefaultAmountTable::Field(line, 1));
        }
        // Market orders (type 2) carry the price "0", whatever was worked out above; the default
        // lots still apply.
        edtEntrustPrice->setText(OrderType() == 2 ? QStringLiteral("0") : FillsShortest(price));
    }
    SendCheckCode(code);
    PluginChannel::SendText(PluginService::ShowContract, 0, code.trimmed());
}

// Takes a ";" text: code, side, price, a second price used when the first is "-", up limit, down
// limit. A code with "&" switches to the spread type; a plain code leaves types 1 to 4 alone and
// turns 5 or 6 back into a limit order.
void TfrmCommTrade::FillFromQuote(const QString& text) {
    ShowHint(QString());
    const QString code = Field(text, 0, QLatin1Char(';'));
    if (code.contains(QLatin1Char('&'))) {
        // List rows count from 0 and order types from 1, so row 4 is type 5. List, radio button
        // and field layout are set together to keep them in agreement.
        cbbOrderType->setCurrentIndex(4);
        if (QAbstractButton* button = rgOrderTypeButtons->button(4))
            button->setChecked(true);
        TRCResetEntrustStyle::ApplyOrderType(*this, 5);
        QString first = code.section(QLatin1Char('&'), 0, 0);
        // Drops a word in front of the first leg: "SP a&b" gives "a" and "b".
        if (first.contains(QLatin1Char(' ')))
            first = first.section(QLatin1Char(' '), 1, 1);
        cbbEntrustCode->setEditText(first);
        cbbEntrustCode2->setEditText(code.section(QLatin1Char('&'), 1, 1));
    } else {
        if (OrderType() >= 5) {
            cbbOrderType->setCurrentIndex(0);
            if (QAbstractButton* button = rgOrderTypeButtons->button(0))
                button->setChecked(true);
            TRCResetEntrustStyle::ApplyOrderType(*this, 1);
        }
        cbbEntrustCode->setEditText(code);
        cbbEntrustCode2->setEditText(QString());
    }
    const QString entered = cbbEntrustCode->currentText();
    SendCheckCode(entered);
    // The first comma field of the contract line is taken as the exchange. A text of four
    // characters or fewer, or one without a contract line, is passed as the exchange itself.
    const QString line = entered.size() > 4 ? ContractLineOf(entered) : QString();
    FillTradingCodes(line.isEmpty() ? entered : line.section(QLatin1Char(','), 0, 0));

    bool sideOk = false;
    const int side = Field(text, 1, QLatin1Char(';')).toInt(&sideOk);
    // Anything but a readable 2 means buy, and the open/close box then goes to its first row,
    // open.
    cbbEntrustBS->setCurrentIndex(sideOk && side == 2 ? 1 : 0);
    cbbEntrustBSChange();
    cbbEntrustKP->setCurrentIndex(0);
    cbbEntrustKPChange();

    QString price = Field(text, 2, QLatin1Char(';'));
    if (price == u"-")
        price = Field(text, 3, QLatin1Char(';'));
    if (!edtEntrustPrice->isEnabled())
        price = QStringLiteral("0");
    edtEntrustAmount->clear();
    const int type = OrderType();
    const int row = DefaultAmountTable::Find(defaultAmounts, entered);
    // Same offset idea as ApplyPriceLink, but starting from the quoted price in the text rather
    // than from a fresh quote.
    if (type <= 4 && options.UsePriceLink && row >= 0) {
        const QString amounts = defaultAmounts[row];
        const double offset = FillsNumber(DefaultAmountTable::Field(amounts, 3));
        const QString up = Field(text, 4, QLatin1Char(';'));
        const QString down = Field(text, 5, QLatin1Char(';'));
        if (ControlTag::hint(cbbEntrustBS) != u"2") {
            edtEntrustAmount->setText(DefaultAmountTable::Field(amounts, 1));
            const double moved = FillsNumber(price) + offset;
            price = FillsShortest(moved);
            // Outside either limit a buy takes the up-limit text unchanged: 3599 with offset 2 is
            // 3601, over a limit of 3600, so "3600" is entered.
            if (moved > FillsNumber(up) || moved < FillsNumber(down))
                price = up;
        } else {
            edtEntrustAmount->setText(DefaultAmountTable::Field(amounts, 2));
            const double moved = FillsNumber(price) - offset;
            price = moved < FillsNumber(down) ? down : FillsShortest(moved);
        }
        if (type == 2)
            price = QStringLiteral("0");
    }
    // Needed a second time: the second price or a limit copied in above can itself be "-", which
    // must not reach the price box.
    if (price == u"-")
        price = QStringLiteral("0");
    edtEntrustPrice->setText(price);
    if (edtEntrustPrice->isEnabled()) {
        edtEntrustPrice->selectAll();
        edtEntrustPrice->setFocus();
    }
}

// Prepares a closing order from a "|" text: code, side, hedge, exchange, total lots, today's lots,
// earlier lots and a column number that steers which lots are taken. Limit orders stay, market
// orders stay where the exchange takes them, and other types become limit orders.
void TfrmCommTrade::FillFromPosition(const QString& text) {
    const auto field = [&](int n) { return Field(text, n, QLatin1Char('|')); };
    const QString exchange = field(3);
    int type = OrderType();
    if ((type == 2 && !ExchangeRules::TakesMarketOrders(exchange)) || type >= 3) {
        cbbOrderType->setCurrentIndex(0);
        if (QAbstractButton* button = rgOrderTypeButtons->button(0))
            button->setChecked(true);
        type = 1;
    }
    TRCResetEntrustStyle::ApplyOrderType(*this, type);
    cbbEntrustCode->setEditText(field(0));
    edtEntrustAmount->clear();
    edtEntrustPrice->clear();
    FillTradingCodes(exchange);

    // The side is set with the price link off, so no price is carried in meanwhile.
    const bool priceLink = options.UsePriceLink;
    options.UsePriceLink = false;
    // Closing takes the opposite side: when the buy row's text contains the held side, row 1,
    // sell, is chosen.
    const bool closingSell = cbbEntrustBS->itemText(0).contains(field(1));
    cbbEntrustBS->setCurrentIndex(closingSell ? 1 : 0);
    cbbEntrustBSChange();
    options.UsePriceLink = priceLink;

    chkHedge->setChecked(field(2).contains(Dict("套保")));
    edtEntrustPrice->setText(type == 2 ? QStringLiteral("0") : QString());

    const QString total = field(4);
    const QString today = field(5);
    const QString earlier = field(6);
    const QString column = field(7);
    // Lots are compared as text, so exactly "0" counts as none.
    const QString zero = QStringLiteral("0");
    const bool todayApart = ExchangeRules::KeepsTodayApart(exchange);
    // Comes before the row choices below, since rows 2 and 3 depend on the close-today items.
    SetCloseTodayItems(todayApart);
    cbbEntrustKP->setCurrentIndex(1);
    QString lots;
    // With today 2, earlier 3 and total 5, column 0 gives 2, column 1 gives 3 and another column
    // gives 5. If either part is "0", the total is used.
    if (!todayApart) {
        if (today != zero && earlier != zero && column == zero)
            lots = today;
        else if (today != zero && earlier != zero && column == u"1")
            lots = earlier;
        else
            lots = total;
    } else {
        // Where today's lots are kept apart, row 2 goes with today's lots and row 1 with earlier
        // ones. With today 2 and earlier 3, column 0 gives 2 and column 1 gives 3; for other
        // columns SHFirstCloseToday decides between them.
        if ((today != zero && earlier == zero) || (column == zero && today != zero)) {
            lots = today;
            cbbEntrustKP->setCurrentIndex(2);
        } else if (earlier == zero || today != zero) {
            if (column == u"1" && earlier != zero) {
                lots = earlier;
            } else if (options.SHFirstCloseToday) {
                cbbEntrustKP->setCurrentIndex(2);
                lots = today;
            } else {
                lots = earlier;
            }
        } else {
            lots = earlier;
        }
        // Overrides the choice above for column 2 when both parts exist: row 3 with the total, so
        // 2 and 3 lots become one entry of 5.
        if (options.OpenDropTodayAndHis && !options.SHFirstCloseToday && column == u"2" &&
            today != zero && earlier != zero) {
            cbbEntrustKP->setCurrentIndex(3);
            lots = total;
        }
    }
    cbbEntrustKPChange();
    edtEntrustAmount->setText(lots);
    if (ExchangeRules::HedgeInTradingCode(exchange)) {
        // Picks the first trading code whose text contains the position's hedge word; without a
        // match the earlier selection stays.
        for (int i = 0; i < cbbFutuAccount->count(); ++i)
            if (cbbFutuAccount->itemText(i).contains(field(2))) {
                cbbFutuAccount->setCurrentIndex(i);
                break;
            }
    }
    // Nothing to close: lots and price are emptied, even the "0" of a market order.
    if (lots == zero) {
        edtEntrustAmount->clear();
        edtEntrustPrice->clear();
    }
    if (type == 1)
        edtEntrustPrice->setFocus();
    SendCheckCode(field(0));
}

// Handles combination codes alone; a code without "&" changes nothing. Code and price are not
// filled in here.
void TfrmCommTrade::FillFromParkedOrder(const QString& text) {
    const auto field = [&](int n) { return Field(text, n, QLatin1Char(';')); };
    if (!field(0).contains(QLatin1Char('&')))
        return;
    // Compared with the Chinese words themselves, not their translations. Any other side text
    // selects sell, and any other open/close text below selects close.
    cbbEntrustBS->setCurrentIndex(field(1) == u"买入" ? 0 : 1);
    cbbEntrustBSChange();
    edtEntrustAmount->setText(field(3));
    cbbEntrustKP->setCurrentIndex(field(4) == u"开仓" ? 0 : 1);
    cbbEntrustKPChange();
    chkHedge->setChecked(field(6) == u"套保");
}
