#include "DefaultAmounts.h"

#include "DefaultAmountTable.h"

namespace DefaultAmounts {

int FindDefaultAmount(const QStringList& lines, const QString& code) {
    return DefaultAmountTable::Find(lines, code);
}

} // namespace DefaultAmounts
