#include "DefaultAmounts.h"

#include "TBusinessToolKit.h"

namespace DefaultAmounts {

namespace {

int FindFirstField(const QStringList& lines, const QString& key) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].section(QLatin1Char(','), 0, 0) == key) {
            return i;
        }
    }
    return -1;
}

} // namespace

int FindDefaultAmount(const QStringList& lines, const QString& code) {
    const QString contract = code.trimmed();
    const int own = FindFirstField(lines, contract);
    if (own >= 0) {
        return own;
    }
    return FindFirstField(
        lines, QString::fromStdString(TBusinessToolKit::GetProductCode(contract.toStdString())));
}

QStringList DefaultAmountFields(const QStringList& lines, const QString& code) {
    const int index = FindDefaultAmount(lines, code);
    return index < 0 ? QStringList() : lines[index].split(QLatin1Char(','));
}

QStringList OwnLineFields(const QStringList& lines, const QString& code) {
    const int index = FindFirstField(lines, code);
    return index < 0 ? QStringList() : lines[index].split(QLatin1Char(','));
}

} // namespace DefaultAmounts
