#include "uTransConst.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr TransKeyRow rows[] = {
#define TRANS_KEY(key, id, source) {key, id, source},
#define TRANS_STRING(key, id, source, english) {key, id, source},
#include "TranslationRows.inc"
};

constexpr bool SameText(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Rows come from many files: two forms must not take the same id or key.
constexpr bool RowsAreUnique() {
    for (std::size_t i = 0; i < std::size(rows); ++i)
        for (std::size_t j = i + 1; j < std::size(rows); ++j)
            if (rows[i].resourceId == rows[j].resourceId || SameText(rows[i].key, rows[j].key))
                return false;
    return true;
}
static_assert(RowsAreUnique(), "two translation rows share a resource id or a key");

} // namespace

std::span<const TransKeyRow> TransKeyTable() {
    return rows;
}
