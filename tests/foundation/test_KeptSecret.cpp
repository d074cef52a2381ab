/*
 * Checks that a secret leaves no readable copy in memory. SecretProbe supplies the text and
 * searches for it as bytes and as UTF-16; the tests make copies, pass them through KeptSecret,
 * SecretWipe or a QLineEdit, and search again. Tests that rely on the search skip themselves where
 * it would mean nothing, while the GBK field test runs regardless.
 */
#include <cstring>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QString>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KeptSecret.h"
#include "SecretProbe.h"
#include "SecretWipe.h"

namespace {

// The result is itself a clear UTF-16 copy, so a caller has to wipe it before a search that
// expects none.
QString Text(const SecretProbe& probe) {
    QString text;
    for (int i = 0; i < probe.length(); ++i)
        text += QLatin1Char(probe.at(i));
    return text;
}

} // namespace

// The search finds a copy in the clear in either form, and once the copies are wiped
// nothing: the probe's own masked forms and its search leave nothing it could find.
TEST(SecretProbe, FindsClearCopiesInBothFormsAndNothingOfItsOwn) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    const SecretProbe probe(12);
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
    // Sized in full first, so that filling it character by character never moves the buffer and
    // leaves an old one behind.
    std::string bytes(static_cast<std::size_t>(probe.length()), ' ');
    for (int i = 0; i < probe.length(); ++i)
        bytes[static_cast<std::size_t>(i)] = probe.at(i);
    QString text = Text(probe);
    const std::vector<std::string> found = probe.copiesInMemory();
    EXPECT_THAT(found, ::testing::Contains(::testing::StartsWith("bytes at ")));
    EXPECT_THAT(found, ::testing::Contains(::testing::StartsWith("UTF-16 at ")));
    SecretWipe::wipe(bytes);
    SecretWipe::wipe(text);
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
}

// Kept, the secret is found nowhere in the clear; used, it is whole; afterwards it is
// gone again.
TEST(KeptSecret, HoldsNoClearCopyBetweenUses) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    const SecretProbe probe(12);
    KeptSecret kept;
    {
        QString typed = Text(probe);
        kept.keep(typed);
        SecretWipe::wipe(typed);
    }
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
    // Matches are counted one character at a time because a comparison with Text(probe) would
    // build another clear copy. The count also proves that the callback ran: without a call it
    // would stay 0 instead of 12.
    int seen = 0;
    kept.use([&](const QString& text) {
        EXPECT_EQ(text.size(), probe.length());
        for (int i = 0; i < probe.length(); ++i)
            seen += text.at(i) == QLatin1Char(probe.at(i)) ? 1 : 0;
    });
    EXPECT_EQ(seen, probe.length());
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
    kept.clear();
    EXPECT_TRUE(kept.isEmpty());
    kept.use([](const QString& text) { EXPECT_TRUE(text.isEmpty()); });
}

TEST(SecretWipe, WipesEveryHolderOfATextAndTheFieldsItFills) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    const SecretProbe probe(10);
    {
        QString text = Text(probe);
        const QString shared = text; // a copy that shares the buffer
        SecretWipe::wipe(text);
        EXPECT_TRUE(text.isEmpty());
        // The wipe has to write into the shared buffer. If it detached first, this second holder
        // would still have the secret instead of ten null characters.
        EXPECT_EQ(shared, QString(probe.length(), QChar(0)));
    }
    {
        std::string bytes(probe.length(), ' ');
        for (int i = 0; i < probe.length(); ++i)
            bytes[static_cast<std::size_t>(i)] = probe.at(i);
        SecretWipe::wipe(bytes);
        EXPECT_TRUE(bytes.empty());
    }
    {
        // A password edit, as every edit of a secret is: it shows only the mask.
        QLineEdit edit;
        edit.setEchoMode(QLineEdit::Password);
        QString typed = Text(probe);
        edit.setText(typed);
        SecretWipe::wipe(typed);
        SecretWipe::wipeLineEdit(&edit);
        EXPECT_TRUE(edit.text().isEmpty());
    }
    // Searched after the blocks have ended, so memory released by their destructors is covered
    // too.
    EXPECT_THAT(probe.copiesInMemory(), ::testing::IsEmpty());
}

TEST(SecretWipe, GbkFieldsAreCutAtACharacterBoundary) {
    const struct {
        const char* utf8;
        std::size_t width;
        const char* gbk;
    } cases[] = {
        {"abc", 8, "abc"},         {"abcdef", 4, "abcd"}, {"密码", 8, "\xC3\xDC\xC2\xEB"},
        {"a密码", 4, "a\xC3\xDC"}, {"", 4, ""},
    };
    for (const auto& c : cases) {
        // Filled with 'z' so that a byte the call leaves unwritten fails the zero check below.
        char field[9];
        std::memset(field, 'z', sizeof field);
        // In GBK "a密码" takes five bytes, 61 C3 DC C2 EB. A width of 4 would split the last
        // character, so three bytes are kept and the fourth is zero.
        SecretWipe::writeGbkField(field, c.width, QString::fromUtf8(c.utf8));
        // Bounded by the width because "abcdef" in a width of 4 fills the field and leaves no
        // terminator.
        EXPECT_EQ(std::string(field, strnlen(field, c.width)), std::string(c.gbk)) << c.utf8;
        for (std::size_t i = std::strlen(c.gbk); i < c.width; ++i)
            EXPECT_EQ(field[i], '\0') << c.utf8 << " byte " << i;
    }
    std::string assigned = "old";
    SecretWipe::assignGbk(assigned, QStringLiteral("a密码"));
    EXPECT_EQ(assigned, "a\xC3\xDC\xC2\xEB");
}
