/*
 * Builds one language's translation table at compile time. The same row file is included once for
 * each array, with a different row macro defined before it, so each array collects its own kind of
 * row and adds its null end row.
 */
#include "LunresTable.h"

namespace {

constexpr LunresTerm messages[] = {
#define TRANS_MESSAGE(source, english) {source, english},
#include "TranslationRows.inc"
    {nullptr, nullptr},
};

constexpr LunresTerm errors[] = {
#define TRANS_ERROR(number, english) {number, english},
#include "TranslationRows.inc"
    {nullptr, nullptr},
};

constexpr LunresTerm dictionary[] = {
#define TRANS_DICTIONARY(source, english) {source, english},
#include "TranslationRows.inc"
    {nullptr, nullptr},
};

constexpr LunresString strings[] = {
#define TRANS_STRING(key, id, source, english) {id, english},
#include "TranslationRows.inc"
    {0, nullptr},
};

constexpr LunresTable table{messages, errors, dictionary, strings};

} // namespace

const LunresTable& LunresLanguageTable() {
    return table;
}
