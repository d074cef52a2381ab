#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The kit's documented behaviour of this stand-in: the password is the 64-bit
// FNV-1a digest of the key id (decimal), the key, the account and the company,
// each followed by '|', written as 16 upper-case hexadecimal digits. It fails
// with 1 for an empty key, account or company, with 2 for a negative key id and
// with -1 for a missing argument; the result buffer then stays untouched.
namespace {

std::uint64_t Mix(std::uint64_t hash, const char* text) {
    for (const char* p = text; *p; ++p) {
        hash = (hash ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
    }
    return (hash ^ static_cast<unsigned char>('|')) * 1099511628211ULL;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
CFMMCEncrypt(long keyId, const char* key, const char* account, const char* company, char* result) {
    if (!key || !account || !company || !result) {
        return -1;
    }
    if (!*key || !*account || !*company) {
        return 1;
    }
    if (keyId < 0) {
        return 2;
    }
    char id[24];
    std::snprintf(id, sizeof id, "%ld", keyId);
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char* part : {static_cast<const char*>(id), key, account, company}) {
        hash = Mix(hash, part);
    }
    std::snprintf(result, 17, "%016llX", static_cast<unsigned long long>(hash));
    return 0;
}
