/*
 * Prepares and writes the account's MyTrade.ini. Everything hangs on the account folder: path() is
 * empty until it is set, and both the creation and the three writers return false in that state.
 * CreateTradeIni can run on every load, because it copies the default file only when the account
 * has none and leaves sound paths that are already absolute alone.
 */
#include "TradeIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "IniFile.h"

const std::array<TradeIniFile::SoundKey, 4> TradeIniFile::kSoundKeys = {{
    {"EntrustOKSound", "res/sound/委托成功.WAV"},
    {"EntrustFalseSound", "res/sound/委托失败.WAV"},
    {"RealBackSound", "res/sound/成交回报.WAV"},
    {"WithDrawSound", "res/sound/撤单成功.WAV"},
}};

TradeIniFile::TradeIniFile(QString programFolder, QString accountFolder)
    : programFolder_(std::move(programFolder)), accountFolder_(std::move(accountFolder)) {}

QString TradeIniFile::path() const {
    if (accountFolder_.isEmpty())
        return {};
    return QDir(accountFolder_).filePath(QStringLiteral("MyTrade.ini"));
}

QString TradeIniFile::defaultIniPath() const {
    return QDir(programFolder_).filePath(QStringLiteral("Default.ini"));
}

QString TradeIniFile::inProgramFolder(const QString& relative) const {
    QString path = relative;
    // '/' separates folders on every platform Qt runs on, while '\' does so only on Windows.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programFolder_).filePath(path);
}

bool TradeIniFile::CreateTradeIni() const {
    const QString target = path();
    if (target.isEmpty())
        return false;
    // An existing file is left in place, so the user's settings survive. With no file, a missing
    // Default.ini or a failed copy ends the call before any sound key is written.
    if (!QFileInfo::exists(target) &&
        (!QFileInfo::exists(defaultIniPath()) || !QFile::copy(defaultIniPath(), target)))
        return false;
    // Only relative paths get the program folder in front: a path made absolute
    // by an earlier call must not get it twice.
    IniFile ini(target);
    const QString param = QStringLiteral("Param");
    for (const SoundKey& sound : kSoundKeys) {
        const QString key = QString::fromUtf8(sound.key);
        // A key without a stored value takes its default here; that path is relative, so it is
        // written back in absolute form as well.
        const QString stored = ini.readString(param, key, QString::fromUtf8(sound.defaultPath));
        if (!QDir::isAbsolutePath(stored))
            ini.writeString(param, key, inProgramFolder(stored));
    }
    return true;
}

bool TradeIniFile::WriteTradeIniString(const QString& section, const QString& key,
                                       const QString& value) const {
    // Stops before an IniFile is made on an empty path; the same check opens the two writers
    // below. Otherwise the result is that of the ini write.
    if (accountFolder_.isEmpty())
        return false;
    return IniFile(path()).writeString(section, key, value);
}

bool TradeIniFile::WriteTradeIniInt(const QString& section, const QString& key, int value) const {
    if (accountFolder_.isEmpty())
        return false;
    return IniFile(path()).writeInteger(section, key, value);
}

bool TradeIniFile::WriteTradeIniBool(const QString& section, const QString& key, bool value) const {
    if (accountFolder_.isEmpty())
        return false;
    return IniFile(path()).writeBool(section, key, value);
}
