/*
 * Reads the order-channel code from its ini file, descrambles it and falls back to the default
 * when the result is not one character long.
 */
#include "EntrustWaySetting.h"

#include "IniFile.h"
#include "TToolKit.h"

namespace {
const QString kSection = QStringLiteral("EntrustWay");
const QString kKey = QStringLiteral("Type");
} // namespace

QString EntrustWaySetting::load(const QString& fileName) {
    const IniFile ini(fileName);
    const QString stored = ini.readString(kSection, kKey);
    // An empty entry takes the default without going through the descrambler.
    if (stored.isEmpty())
        return QString::fromLatin1(kDefault);
    const QString code = QString::fromStdString(TToolKit::DecodeText(stored.toStdString()));
    return code.size() == 1 ? code : QString::fromLatin1(kDefault);
}
