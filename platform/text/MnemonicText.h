#pragma once

#include <QString>

// Captions of menus and buttons mark the letter that Alt reaches with '&' ("&&" stands
// for '&' itself); where such a caption is shown as plain text, the marks go.
namespace MnemonicText {

QString plain(const QString& caption);

} // namespace MnemonicText
