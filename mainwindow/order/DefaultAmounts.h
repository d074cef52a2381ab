#pragma once

#include <QString>
#include <QStringList>

// The lines of DefaultAmount.csv: the first field is a contract or product code, then
// the buy lots, sell lots, price offset, points and price step.
namespace DefaultAmounts {

// The fields of the line for the contract (trimmed): its own line first, else its
// product's line (the code before its first digit); empty when none. Case-sensitive.
// Every default-lots look-up goes through it.
QStringList DefaultAmountFields(const QStringList& lines, const QString& code);
// The fields of the first line whose first field is the code text itself, with no
// product line: the offset of the follow price. Empty when none.
QStringList OwnLineFields(const QStringList& lines, const QString& code);

} // namespace DefaultAmounts
