/*
 * Lists the available ciphers and check sums by index and hands out their names, sizes and
 * routines. A caller can count up from 0 until a query returns 0, which marks the end of the
 * table.
 */
#include "Crypsel.h"

#include <cstring>
#include <span>
#include <string_view>

#include "CheckRoutines.h"
#include "CipherRoutines.h"

namespace {

struct CipherEntry {
    std::string_view name; // GBK, without the NUL
    std::int32_t flag;
    std::int32_t keyLength;
    CipherRoutine routine;
};

struct CheckEntry {
    std::string_view name; // GBK, without the NUL
    std::int32_t resultLength;
    CheckRoutine routine;
};

// The position in the table is the index callers pass, so inserting or reordering entries changes
// what an index selects.
constexpr CipherEntry cipherTable[] = {
    {"\xB2\xBB\xBC\xD3\xC3\xDC", 1, 0, NoCipher}, // 不加密
    {"SDES", 1, CipherRoutines::SdesKeyLength, SdesCipher},
};

constexpr CheckEntry checkTable[] = {
    {"\xB2\xBB\xD0\xA3\xD1\xE9", 0, NoCheck}, // 不校验
    {"XOR32", CheckRoutines::Xor32ResultLength, Xor32Check},
};

template <typename Entry> const Entry* entryAt(std::span<const Entry> table, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

// The view carries no NUL, so one is added; the buffer needs name.size() + 1 bytes, which is 5 for
// "SDES".
void copyName(std::string_view name, char* out) {
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
}

} // namespace

extern "C" {

// Outputs are written only when 1 is returned. Both directions get the same routine because each
// cipher here is its own inverse.
std::int32_t QueryCipher(std::int32_t index, char* name, std::int32_t* flag,
                         std::int32_t* keyLengthA, std::int32_t* keyLengthB, CipherRoutine* encrypt,
                         CipherRoutine* decrypt) {
    const CipherEntry* entry = entryAt<CipherEntry>(cipherTable, index);
    if (!entry)
        return 0;
    copyName(entry->name, name);
    *flag = entry->flag;
    *keyLengthA = entry->keyLength;
    *keyLengthB = entry->keyLength;
    *encrypt = entry->routine;
    *decrypt = entry->routine;
    return 1;
}

std::int32_t QueryHash(std::int32_t index, char* name, std::int32_t* resultLength,
                       CheckRoutine* routine) {
    // The entry type is spelled out because it cannot be deduced from a plain array.
    const CheckEntry* entry = entryAt<CheckEntry>(checkTable, index);
    if (!entry)
        return 0;
    copyName(entry->name, name);
    *resultLength = entry->resultLength;
    *routine = entry->routine;
    return 1;
}
}
