#include "uTransConst.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

constexpr TransKeyRow rows[] = {
#define TRANS_KEY(key, id, source) {key, id, source},
#define TRANS_STRING(key, id, source, english) {key, id, source},
#include "TranslationRows.inc"
};

constexpr bool TextBefore(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// Rows come from many files: two forms must not take the same id or key. Sorted
// first, so that the check stays within the compiler's budget for the whole table.
constexpr bool RowsAreUnique() {
    std::array<int, std::size(rows)> ids{};
    std::array<const char*, std::size(rows)> keys{};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ids[i] = rows[i].resourceId;
        keys[i] = rows[i].key;
    }
    std::sort(ids.begin(), ids.end());
    std::sort(keys.begin(), keys.end(), TextBefore);
    for (std::size_t i = 1; i < std::size(rows); ++i)
        if (ids[i - 1] == ids[i] || !TextBefore(keys[i - 1], keys[i]))
            return false;
    return true;
}
static_assert(RowsAreUnique(), "two translation rows share a resource id or a key");

} // namespace

std::span<const TransKeyRow> TransKeyTable() {
    return rows;
}
