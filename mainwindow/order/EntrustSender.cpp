#include "EntrustSender.h"

#include "ClockService.h"
#include "FixedText.h"
#include "IEntrustSendHost.h"
#include "MessageBoxService.h"
#include "TBusinessToolKit.h"
#include "uTranslation.h"

namespace {

QString Word(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

QString Name(const std::string& utf8) {
    return TransText(QString::fromStdString(utf8), '2');
}

template <std::size_t N> QString Field(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

template <typename Record> QString TextAfterCode(const QString& code, const Record& record) {
    const QString colon = QStringLiteral(":");
    const QString bar = QStringLiteral("|");
    return Word("合约") + colon + code + bar + Word("编码") + colon +
           Field(record.futures_account) + bar +
           Name(TBusinessToolKit::BsName(FixedText::readTrimmed(record.entrust_bs))) +
           QStringLiteral("(") +
           Name(TBusinessToolKit::HedgeName(FixedText::readTrimmed(record.hedge_type))) +
           QStringLiteral(")") + bar +
           Name(TBusinessToolKit::KpName(FixedText::readTrimmed(record.futures_direction))) + bar +
           Word("价格") + colon + Field(record.futu_entrust_price) + bar + Word("数量") + colon +
           Field(record.entrust_amount);
}

} // namespace

QString EntrustSender::OrderText(const OrderInput& record) {
    return TextAfterCode(Field(record.contract_code), record);
}

QString EntrustSender::ArbitOrderText(const ArbitOrderInput& record) {
    return TextAfterCode(
        Field(record.contract_code) + QStringLiteral("&") + Field(record.second_code), record);
}

QString EntrustSender::TimeStamp() {
    return ClockService::current().now().toString(QStringLiteral("HH:mm:ss zzz")) +
           QStringLiteral(" ->");
}

std::string EntrustSender::LogEntry(const QString& timeStamp, const QString& orderText, int kind) {
    return (timeStamp + Word("委托单") + QStringLiteral(":") + orderText + QStringLiteral("|") +
            Name(TBusinessToolKit::EntrustTypeName(kind)))
        .toStdString();
}

bool EntrustSender::SendEntrust(OrderInput record, int noConfirm) {
    host_.FillOrderHead(record.fund_account, record.password, record.op_station);
    const QString text = OrderText(record);
    if (noConfirm == 0 && host_.ConfirmEntrustSet() && !host_.ReverseModeActive()) {
        QString shown = text;
        shown.replace(QLatin1Char('|'), QLatin1Char('\n'));
        const MessageResult answer = MessageBoxService::current().show(
            nullptr, shown, TransText(QStringLiteral("下单确认"), '0'), MessageButtons::YesNo,
            MessageIcon::Question);
        if (answer != MessageResult::Yes) {
            return false;
        }
    }
    // A request the link did not take is no order: no success, no log line.
    if (!host_.PlaceEntrust(record)) {
        return false;
    }
    host_.AfterRequestHook(1004);
    host_.WriteEntrustLog(LogEntry(TimeStamp(), text, record.entrust_kind));
    return true;
}

bool EntrustSender::SendArbitEntrust(ArbitOrderInput record) {
    host_.FillOrderHead(record.fund_account, record.password, record.op_station);
    const QString text = ArbitOrderText(record);
    if (!host_.PlaceArbitEntrust(record)) {
        return false;
    }
    host_.AfterRequestHook(1004);
    host_.WriteEntrustLog(LogEntry(TimeStamp(), text, record.entrust_kind));
    return true;
}
