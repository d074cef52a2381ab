/*
 * Finds a code's line through DefaultAmountTable and splits it at the commas; the two look-ups
 * differ only in the search used, and a negative index gives an empty list.
 */
#include "DefaultAmounts.h"

#include "DefaultAmountTable.h"

namespace DefaultAmounts {

QStringList DefaultAmountFields(const QStringList& lines, const QString& code) {
    const int index = DefaultAmountTable::Find(lines, code);
    return index < 0 ? QStringList() : lines[index].split(QLatin1Char(','));
}

QStringList OwnLineFields(const QStringList& lines, const QString& code) {
    const int index = DefaultAmountTable::FindExact(lines, code);
    return index < 0 ? QStringList() : lines[index].split(QLatin1Char(','));
}

} // namespace DefaultAmounts
