#pragma once

#include <QString>
#include <QStringList>

// The lines of DefaultAmount.csv: the first field is a contract or product code, then
// the buy lots, sell lots, price offset, points and price step.
namespace DefaultAmounts {

// The index of the line for the contract (trimmed): its own line first, else its
// product's line (the code before its first digit); -1 when none. Case-sensitive.
int FindDefaultAmount(const QStringList& lines, const QString& code);

} // namespace DefaultAmounts
