/*
 * Parses decimal text into whole ten-thousandths and formats such counts back, without passing
 * through floating point. Plain chains the two to shorten a typed price.
 */
#include "PriceText.h"

std::optional<PriceText::Units> PriceText::Parse(const QString& text) {
    const QString value = text.trimmed();
    const int point = value.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? value : value.left(point);
    const QString fraction = point < 0 ? QString() : value.mid(point + 1);
    // A lone "." has no digits and is refused, while ".5" and "5." pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
    // Fifteen digits times 10000 still fit the unsigned count.
    if (whole.size() > 15)
        return std::nullopt;
    Units price;
    for (QChar c : whole)
        price.units = price.units * 10 + static_cast<unsigned>(c.unicode() - '0');
    price.units *= 10000;
    unsigned long long scale = 1000;
    for (int i = 0; i < fraction.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(fraction[i].unicode() - '0');
        // "3125.505" gives 31250000 + 5000 + 50 = 31255050. Digits from the fifth on only set
        // `finer`, and "1.00000" stays exact.
        if (i < 4) {
            price.units += digit * scale;
            scale /= 10;
        } else if (digit != 0) {
            price.finer = true;
        }
    }
    return price;
}

QString PriceText::Format(long long units, int decimals) {
    QString text = QString::number(units / 10000);
    // Padding to four digits keeps leading zeros: 50 reads "0050", not "50".
    QString fraction = QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    // Further decimals are cut, not rounded.
    fraction.truncate(decimals);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

QString PriceText::Plain(const QString& text) {
    const std::optional<Units> price = Parse(text);
    // Format would lose the digits behind `finer`, so such a text is returned as typed.
    if (!price || price->finer)
        return text.trimmed();
    return Format(static_cast<long long>(price->units), 4);
}

int PriceText::StepDecimals(long long step) {
    if (step <= 0)
        return 3;
    int decimals = 4;
    // A step of 2000 loses three zeros and leaves one decimal, as for 0.2; 10000 ends at none.
    while (decimals > 0 && step % 10 == 0) {
        step /= 10;
        --decimals;
    }
    return decimals;
}
