/*
 * Normalises a contract code, so " cu2501" and "CU2501" compare equal.
 */
#include "ContractChecksAsked.h"

QString ContractCheckKey(const QString& code) {
    return code.trimmed().toUpper();
}
