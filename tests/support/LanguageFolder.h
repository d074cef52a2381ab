#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "IniFile.h"
#include "uTranslation.h"

// A scratch program folder with a Client.ini and, when asked, the stand-in
// English language library in locales/; the translation unit is reloaded from
// it and reset afterwards.
class LanguageFolder : public ::testing::Test {
protected:
    void prepare(int languageId, bool withLibrary) {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        if (languageId != 0)
            IniFile(clientIni())
                .writeInteger(QStringLiteral("Language"), QStringLiteral("LType"), languageId);
        else
            IniFile(clientIni())
                .writeString(QStringLiteral("Login"), QStringLiteral("Name"), QStringLiteral("x"));
        if (withLibrary) {
            QDir(folder.path()).mkpath(QStringLiteral("locales"));
            ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/locales/Lunres1033.so"),
                                    folder.filePath(QStringLiteral("locales/Lunres1033.so"))));
        }
        LoadLanguageLibrary();
    }
    void TearDown() override {
        FreeLanguageLibrary();
        SetTransKeyTableForTests({});
        AppPaths::setProgramFolder(QString());
    }
    QString clientIni() const { return folder.filePath(QStringLiteral("Client.ini")); }

    QTemporaryDir folder;
};
