#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "IniFile.h"

// The stand-in English language library in a program folder's locales/, as an
// installation ships it; one already there counts.
inline bool linkEnglishLibrary(const QString& programFolder) {
    const QString library = QStringLiteral("locales/Lunres1033.so");
    const QDir folder(programFolder);
    if (!folder.mkpath(QStringLiteral("locales")))
        return false;
    return QFileInfo::exists(folder.filePath(library)) ||
           QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/") + library,
                       folder.filePath(library));
}

// The interface language that a program folder's Client.ini starts the program in.
inline void writeClientLanguage(const QString& programFolder, int languageId) {
    IniFile(QDir(programFolder).filePath(QStringLiteral("Client.ini")))
        .writeInteger(QStringLiteral("Language"), QStringLiteral("LType"), languageId);
}
