#include "AmountText.h"

#include <QRegularExpression>

std::optional<double> AmountText::parse(const QString& text, int decimals) {
    const QRegularExpression amount(QStringLiteral("^[0-9]+(\\.[0-9]{1,%1})?$").arg(decimals));
    const QString trimmed = text.trimmed();
    if (!amount.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool AmountText::isAmountKey(int key, const QString& typed) {
    if (key == Qt::Key_Backspace || typed.isEmpty())
        return true;
    // Keys that type no character (Tab, Esc, Ctrl+A) keep their work: the field must not
    // hold the focus or the dialog's Esc.
    if (typed.size() == 1 && !typed.front().isPrint())
        return true;
    if (typed.size() != 1)
        return false;
    const QChar c = typed.front();
    return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
