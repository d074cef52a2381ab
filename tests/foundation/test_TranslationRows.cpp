#include <map>
#include <string>
#include <vector>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "LanguageFolder.h"
#include "uTranslation.h"

namespace {

struct KeyRow {
    const char* key;
    const char* source;
    const char* english;
};
struct Term {
    const char* source;
    const char* english;
};

constexpr KeyRow kKeyRows[] = {
#define TRANS_STRING(key, id, source, english) {key, source, english},
#include "TranslationRows.inc"
};
constexpr Term kMessages[] = {
#define TRANS_MESSAGE(source, english) {source, english},
#include "TranslationRows.inc"
};
constexpr Term kErrors[] = {
#define TRANS_ERROR(number, english) {number, english},
#include "TranslationRows.inc"
};
constexpr Term kDictionary[] = {
#define TRANS_DICTIONARY(source, english) {source, english},
#include "TranslationRows.inc"
};

class TranslationRows : public LanguageFolder {
protected:
    void SetUp() override { prepare(1033, true); }

    // A source text that two forms translate differently: the library can hold one.
    static void ExpectOneEnglishEach(const char* kind, const Term* begin, const Term* end) {
        std::map<std::string, std::string> seen;
        for (const Term* term = begin; term != end; ++term) {
            const auto [at, added] = seen.emplace(term->source, term->english);
            EXPECT_TRUE(added || at->second == term->english)
                << kind << " \"" << term->source << "\": \"" << at->second << "\" and \""
                << term->english << "\"";
        }
    }
};

} // namespace

// Every English text of the rows reaches the interface whole through the library, which
// carries its texts in GBK: a character GBK lacks would silently leave the Chinese.
TEST_F(TranslationRows, EveryEnglishTextComesBackWhole) {
    ASSERT_TRUE(TranslationEnabled());
    for (const KeyRow& row : kKeyRows)
        EXPECT_EQ(
            TransByKey(QString::fromUtf8(row.key), QString::fromUtf8(row.source)).toStdString(),
            row.english)
            << row.key;
    for (const Term& term : kMessages)
        EXPECT_EQ(TransText(term.source, '0').toStdString(), term.english) << term.source;
    for (const Term& term : kErrors)
        EXPECT_EQ(TransText(term.source, '5').toStdString(), term.english) << term.source;
    for (const Term& term : kDictionary)
        EXPECT_EQ(TransText(term.source, '2').toStdString(), term.english) << term.source;
}

TEST_F(TranslationRows, ASourceTextHasOneEnglishText) {
    ExpectOneEnglishEach("message", std::begin(kMessages), std::end(kMessages));
    ExpectOneEnglishEach("error", std::begin(kErrors), std::end(kErrors));
    ExpectOneEnglishEach("dictionary", std::begin(kDictionary), std::end(kDictionary));
}

// Every text the program's own code words through the library (a message or a dictionary
// word written into the call, an answer's message or failure) has its English: without a row
// it shows Chinese on an English screen, on paths no walk of the windows reaches (refusals,
// rare answers).
TEST_F(TranslationRows, EveryTextTheProgramWordsHasItsEnglish) {
    ASSERT_TRUE(TranslationEnabled());
    static const QRegularExpression call(QStringLiteral(
        R"re(TransText\(\s*(?:QStringLiteral\()?\s*"((?:[^"\\]|\\.)*)"\)?\s*,\s*'([02])')re"));
    // An answer's failure is worded "『operation』失败：".
    static const QRegularExpression answer(QStringLiteral(
        R"re(AnswerText::(Failure|Message)\(\s*QStringLiteral\(\s*"((?:[^"\\]|\\.)*)"\))re"));
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    int worded = 0;
    std::vector<std::string> chinese;
    const auto check = [&](const QFile& file, const QString& text, char kind) {
        // An escape is the compiler's to read, not the library's.
        if (!text.contains(han) || text.contains(QLatin1Char('\\')))
            return;
        ++worded;
        if (TransText(text, kind).contains(han))
            chinese.push_back(QFileInfo(file).fileName().toStdString() + ": " + text.toStdString());
    };
    for (const char* folder : {"foundation", "comm", "dialogs", "mainwindow", "plugins"}) {
        QDirIterator files(QStringLiteral(VELONTRA_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString code = QString::fromUtf8(file.readAll());
            for (auto match = call.globalMatch(code); match.hasNext();) {
                const auto found = match.next();
                check(file, found.captured(1), found.captured(2).at(0).toLatin1());
            }
            for (auto match = answer.globalMatch(code); match.hasNext();) {
                const auto found = match.next();
                const QString text =
                    found.captured(1) == u"Failure"
                        ? QStringLiteral("『") + found.captured(2) + QStringLiteral("』失败：")
                        : found.captured(2);
                check(file, text, '0');
            }
        }
    }
    EXPECT_GT(worded, 100) << "the program's calls were not found";
    EXPECT_EQ(chinese, std::vector<std::string>{});
}
