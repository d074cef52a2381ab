/*
 * Loads a small library built for the tests and checks that DynamicLibrary finds its exports,
 * turns down paths it should not load, and has one owner after a move. A failed load or lookup
 * shows as false or a null pointer, with the reason in errorText.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "DynamicLibrary.h"

namespace {

const QString testLibrary = QStringLiteral(PLATFORM_TEST_LIBRARY);

TEST(DynamicLibrary, LoadsByFullPathAndFindsItsExport) {
    DynamicLibrary library;
    ASSERT_TRUE(library.load(testLibrary)) << library.errorText().toStdString();
    auto answer = library.function<int (*)()>("velontraTestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.symbol("noSuchExport"), nullptr);
    EXPECT_FALSE(library.errorText().isEmpty());
}

TEST(DynamicLibrary, RefusesWhatItCannotLoadSafely) {
    const QString relative = QFileInfo(testLibrary).fileName();
    const struct {
        const char* name;
        // The first two rows name a library that does exist, so they fail for lacking a full path
        // and not for a missing file.
        QString path;
    } cases[] = {
        {"bare name", relative},
        {"relative path", QStringLiteral("./") + relative},
        {"missing file", QDir::tempPath() + QStringLiteral("/no_such_library.so")},
        {"not a library", QStringLiteral(VELONTRA_TEST_DATA "/platform/grid_load.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicLibrary library;
        EXPECT_FALSE(library.load(c.path));
        EXPECT_FALSE(library.isLoaded());
        EXPECT_FALSE(library.errorText().isEmpty());
        // Asking an object that holds no library for a symbol gives null, even for a name the test
        // library exports.
        EXPECT_EQ(library.symbol("velontraTestAnswer"), nullptr);
    }
}

TEST(DynamicLibrary, MovingKeepsOneOwner) {
    DynamicLibrary first;
    ASSERT_TRUE(first.load(testLibrary));
    DynamicLibrary second(std::move(first));
    EXPECT_FALSE(first.isLoaded()); // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_TRUE(second.isLoaded());
    // The handle now belongs to second alone, so this is the one unload; first has nothing left to
    // release.
    second.unload();
    EXPECT_FALSE(second.isLoaded());
}

} // namespace
