#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "IniFile.h"
#include "ProgramLanguage.h"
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
            writeClientLanguage(folder.path(), languageId);
        else
            IniFile(clientIni())
                .writeString(QStringLiteral("Login"), QStringLiteral("Name"), QStringLiteral("x"));
        if (withLibrary) {
            ASSERT_TRUE(linkEnglishLibrary(folder.path()));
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
