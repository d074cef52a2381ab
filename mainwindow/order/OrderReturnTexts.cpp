/*
 * Builds the one-line texts for order-status and fill returns. Both kinds start with the same head
 * of time and entrust number, then add labelled items whose words pass through the translator one
 * by one.
 */
#include "OrderReturnTexts.h"

#include <QStringList>

#include "ComposedText.h"
#include "FixedText.h"
#include "uTranslation.h"

namespace {

QString term(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

template <std::size_t N> QString recordText(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// The shortest decimal form of a real number.
QString shortNumber(double value) {
    // At most 15 significant digits and no trailing zeros: 3.0 gives "3", and 0.1 + 0.2 gives
    // "0.3".
    return QString::number(value, 'g', 15);
}

// A word of the hint line and its value, joined by the colon the system writes there.
QString labelled(const char* word, const QString& value, const char* colon = "：") {
    return ComposedText::Labelled(term(word), value, QString::fromUtf8(colon));
}

// Nothing separates the time from the label after it, so a gap there must already be in `time`;
// the closing space sets off what follows.
QString entrustHead(const QString& time, std::int32_t entrustNo) {
    return time +
           labelled("委托号", QLatin1Char('[') + QString::number(entrustNo) + QLatin1Char(']')) +
           QLatin1Char(' ');
}

QString bracketed(const QString& text) {
    return QLatin1Char('[') + text + QLatin1Char(']');
}

} // namespace

QString EntrustBackText(const TEntrustBackData& record, const QString& time) {
    const QString localNo = bracketed(labelled("本地单号", recordText(record.localNo)));
    const QString head = entrustHead(time, record.entrustNo);
    switch (record.status) {
    case '2':
        return head + labelled("下单成功", localNo);
    case '3':
    case '4':
    case '5':
    case '6':
        // All four statuses share this text, which adds the withdrawn amount. The local number is
        // built anew here with an ASCII colon, so `localNo`, which has the full-width one, can't
        // replace it.
        return head +
               labelled("撤单成功",
                        bracketed(labelled("撤单数量", QString::number(record.withdrawAmount))) +
                            bracketed(labelled("本地单号", recordText(record.localNo), ":")));
    case 'D':
        return head + labelled("撤单废单", localNo);
    case '9':
        return head + labelled("下单废单", localNo);
    default:
        // The head is dropped too, so the caller gets an empty string and not a bare time and
        // number.
        return {};
    }
}

QString TradeBackText(const TTradeBackData& record, const QString& time, const QString& price) {
    // The list order is the display order. Direction, open/close and hedge arrive as words in the
    // record, so they are translated as values without a label.
    const QStringList items = {
        labelled("资金帐号", QString::number(record.fundAccount)),
        recordText(record.contract),
        TransText(recordText(record.directionText), '2'),
        TransText(recordText(record.openCloseText), '2'),
        labelled("成交价格", price),
        labelled("数量", shortNumber(record.lots)),
        labelled("本地单号", recordText(record.localNo)),
        TransText(recordText(record.hedgeText), '2'),
        labelled("成交编号", recordText(record.dealNo)),
    };
    return entrustHead(time, record.entrustNo) + term("回报") + QStringLiteral("[ ") +
           ComposedText::Joined(items, QStringLiteral(",")) + QLatin1Char(']');
}
