#include <map>
#include <string>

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
