/*
 * Binds the kit for one call: the library is opened, its export looked up, the three texts copied
 * into fixed buffers and the result returned as a string. A failed step ends the call with an
 * empty optional.
 */
#include "TCfmmcKit.h"

#include <cstring>
#include <memory>

#include <dlfcn.h>

#include "AppPaths.h"

namespace {

using CfmmcEncryptFn = int (*)(long, const char*, const char*, const char*, char*);

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

// Cuts the text to N - 1 bytes so that the zeroed buffer keeps its closing NUL: a 25-byte key in
// the 21-byte buffer leaves 20.
template <std::size_t N> void CopyBounded(char (&buffer)[N], const std::string& text) {
    std::memset(buffer, 0, N);
    std::memcpy(buffer, text.data(), std::min(text.size(), N - 1));
}

} // namespace

std::optional<std::string> TCfmmcKit::Encrypt(long keyId, const std::string& key,
                                              const std::string& account,
                                              const std::string& company) {
    const QString path = AppPaths::inProgramFolder(QString::fromLatin1(LibraryName));
    std::unique_ptr<void, LibraryCloser> library(
        dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        return std::nullopt;
    }
    auto encrypt = reinterpret_cast<CfmmcEncryptFn>(dlsym(library.get(), ExportName));
    if (!encrypt) {
        return std::nullopt;
    }
    char keyBuffer[21];
    char accountBuffer[16];
    char companyBuffer[10];
    char result[21] = {};
    CopyBounded(keyBuffer, key);
    CopyBounded(accountBuffer, account);
    CopyBounded(companyBuffer, company);
    if (encrypt(keyId, keyBuffer, accountBuffer, companyBuffer, result) != 0) {
        return std::nullopt;
    }
    // The string is built before the library handle closes, and the length stops at 20.
    return std::string(result, strnlen(result, 20));
}
