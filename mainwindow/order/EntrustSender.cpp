/*
 * Sends single and combination orders over the trade link and writes a log line for each one
 * taken. Both send methods copy the input, let the host fill in the account head, build the text,
 * place the request, and only then run the hook and write the log. The text is built once, so the
 * confirmation box and the log show the same order. OrderText and ArbitOrderText share one
 * template and differ only in the contract code they pass to it.
 */
#include "EntrustSender.h"

#include "FixedText.h"
#include "IEntrustSendHost.h"
#include "ITradeLink.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "TBaseProessThread.h"
#include "TBusinessToolKit.h"
#include "uTranslation.h"

namespace {

// An order's text is built for every order and its log line: each piece is appended
// to one buffer, and the fixed words are taken as they stand in the program instead
// of being decoded from UTF-8 every time.
QString Word(const QString& text) {
    return TransText(text, '2');
}

QString Name(const std::string& utf8) {
    return TransText(QString::fromStdString(utf8), '2');
}

// The array's width comes from its type, so a field can be passed without naming its length.
template <std::size_t N> QString Field(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// The record's fields are read from their code page first, then named, then put into
// words: each helper is used once, in that order.
template <typename Record> QString TextAfterCode(const QString& code, const Record& record) {
    // Any record type with these member names fits, which is how both order structures share the
    // function.
    const QString account = Field(record.futures_account);
    const std::string bs = FixedText::readTrimmed(record.entrust_bs);
    const std::string hedge = FixedText::readTrimmed(record.hedge_type);
    const std::string kp = FixedText::readTrimmed(record.futures_direction);
    const QString price = Field(record.futu_entrust_price);
    const QString lots = Field(record.entrust_amount);
    const std::string bsName = TBusinessToolKit::BsName(bs);
    const std::string hedgeName = TBusinessToolKit::HedgeName(hedge);
    const std::string kpName = TBusinessToolKit::KpName(kp);
    // English writes a blank after the colon.
    const QString colon = TransText(QStringLiteral(":"), '0');
    const QChar bar = u'|';
    QString text;
    // Only a capacity hint: a longer text still fits, at the cost of another allocation.
    text.reserve(80);
    text += Word(QStringLiteral("合约"));
    text += colon;
    text += code;
    text += bar;
    text += Word(QStringLiteral("编码"));
    text += colon;
    text += account;
    text += bar;
    text += Name(bsName);
    text += u'(';
    text += Name(hedgeName);
    text += u')';
    text += bar;
    text += Name(kpName);
    text += bar;
    text += Word(QStringLiteral("价格"));
    text += colon;
    text += price;
    text += bar;
    text += Word(QStringLiteral("数量"));
    text += colon;
    text += lots;
    return text;
}

} // namespace

QString EntrustSender::OrderText(const OrderInput& record) {
    return TextAfterCode(Field(record.contract_code), record);
}

// Both legs are joined into one code, so a2501 and a2505 read as a2501&a2505; the rest is laid out
// as for a single order.
QString EntrustSender::ArbitOrderText(const ArbitOrderInput& record) {
    return TextAfterCode(
        Field(record.contract_code) + QStringLiteral("&") + Field(record.second_code), record);
}

QString EntrustSender::TimeStamp() {
    return TBaseProessThread::TimeStamp();
}

std::string EntrustSender::LogEntry(const QString& timeStamp, const QString& orderText, int kind) {
    QString entry;
    // The 16 is spare capacity for the fixed words and the kind's name, not a limit on the entry.
    entry.reserve(timeStamp.size() + orderText.size() + 16);
    entry += timeStamp;
    entry += Word(QStringLiteral("委托单"));
    entry += TransText(QStringLiteral(":"), '0');
    entry += orderText;
    entry += u'|';
    entry += Name(TBusinessToolKit::EntrustTypeName(kind));
    return entry.toStdString();
}

bool EntrustSender::SendEntrust(const OrderInput& input, int noConfirm,
                                const std::string& purpose) {
    // The head is overwritten below, so the caller's record stays untouched and whatever account
    // head it carried is not used.
    OrderInput record = input;
    host_.FillOrderHead(record.fund_account, record.password, record.op_station);
    const QString text = OrderText(record);
    // The box appears only when all three agree: the caller did not waive it, the setting asks for
    // it and reverse mode is off.
    if (noConfirm == 0 && host_.ConfirmEntrustSet() && !host_.ReverseModeActive()) {
        // The line breaks go into a copy, since `text` is needed with its bars for the log line.
        QString shown = text;
        shown.replace(QLatin1Char('|'), QLatin1Char('\n'));
        const MessageResult answer = MessageBoxService::current().show(
            nullptr, shown, TransText(QStringLiteral("下单确认"), '0'), MessageButtons::YesNo,
            MessageIcon::Question);
        // Anything but Yes ends here, before the link is touched. The caller gets the same false
        // as for a request that was not taken.
        if (answer != MessageResult::Yes) {
            return false;
        }
    }
    // A request the link did not take is no order: no success, no log line.
    ITradeLink* link = host_.TradeLinkNow();
    int handle = 0;
    if (!link || !link->PlaceEntrust(record, &handle, purpose)) {
        return false;
    }
    // The host learns the request's handle first, ahead of the hook and the log, so that a later
    // answer can be matched to this order.
    host_.OrderPlaced(record, handle);
    host_.AfterRequestHook(ServerFunction::PlaceEntrust);
    host_.WriteEntrustLog(LogEntry(TimeStamp(), text, record.entrust_kind));
    return true;
}

// Combination orders go out without a confirmation box, and no handle is passed on to the host.
bool EntrustSender::SendArbitEntrust(const ArbitOrderInput& input, const std::string& purpose) {
    ArbitOrderInput record = input;
    host_.FillOrderHead(record.fund_account, record.password, record.op_station);
    const QString text = ArbitOrderText(record);
    ITradeLink* link = host_.TradeLinkNow();
    if (!link || !link->PlaceArbitEntrust(record, purpose)) {
        return false;
    }
    host_.AfterRequestHook(ServerFunction::PlaceEntrust);
    host_.WriteEntrustLog(LogEntry(TimeStamp(), text, record.entrust_kind));
    return true;
}
