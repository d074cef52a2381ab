/*
 * Strips mnemonic marks: "A && &B" becomes "A & B", and a lone '&' at the end stays.
 */
#include "MnemonicText.h"

namespace MnemonicText {

QString plain(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == u'&' && at + 1 < caption.size())
            ++at;
        shown += caption[at];
    }
    return shown;
}

} // namespace MnemonicText
