/*
 * Translates a stored field order, names separated by '|', into digits by each name's place in a
 * fixed list.
 */
#include "EntrustFieldOrder.h"

#include <QStringList>

QString EntrustFieldOrder::DefaultOrder() {
    return QStringLiteral("合约|买卖|开平|价格|数量|");
}

QString EntrustFieldOrder::Digits(const QString& order) {
    static const QStringList names = {QStringLiteral("合约"), QStringLiteral("买卖"),
                                      QStringLiteral("开平"), QStringLiteral("价格"),
                                      QStringLiteral("数量")};
    const QString effective = order.trimmed().isEmpty() ? DefaultOrder() : order;
    QString digits;
    for (int i = 0; i < 5; ++i) {
        // "价格|合约|买卖|开平|数量|" gives "41235". A list with fewer than five names yields an empty
        // section, which is not found either.
        const qsizetype index = names.indexOf(effective.section(QLatin1Char('|'), i, i));
        if (index < 0)
            return QStringLiteral("12345");
        digits += QChar(u'1' + static_cast<char16_t>(index));
    }
    return digits;
}

int EntrustFieldOrder::DefaultFocusField(const QString& order) {
    // Digits returns five digits in every case, so the first one exists.
    return Digits(order).at(0).digitValue();
}
