#pragma once

#include <QStringView>

// Whether a text read from a file can be a contract code the quote pages show
// and subscribe: a letter, then letters, digits or '-', with a delivery month,
// short enough for the quote record's key. A combination code is a type word
// and a blank (optional) before two such legs joined by '&'.
namespace ContractCodeText {

bool IsContractCode(QStringView code);
bool IsCombinationCode(QStringView code);

} // namespace ContractCodeText
