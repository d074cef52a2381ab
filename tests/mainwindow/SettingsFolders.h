/*
 * Gives each test its own temporary program folder, with path helpers that build on it; the folder
 * is deleted with the fixture.
 */
#pragma once

#include <ostream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A scratch program folder with an account folder inside, as after login.
class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running without its folders.
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("88001234")));
    }
    QString programFolder() const { return scratch.path(); }
    QString accountFolder() const {
        return QDir(scratch.path()).filePath(QStringLiteral("88001234"));
    }
    QString inProgram(const QString& name) const { return QDir(programFolder()).filePath(name); }
    QString inAccount(const QString& name) const { return QDir(accountFolder()).filePath(name); }
    void copyFixture(const QString& fixture, const QString& target) {
        // Fails if target already exists, since QFile::copy does not overwrite.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELONTRA_TEST_DATA "/") + fixture, target));
    }
    // A file that cannot be opened reads as empty, just like an empty one.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir scratch;
};
