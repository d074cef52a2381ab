/*
 * Loads Crypsel.so when constructed and looks up its exports by name; a failed load leaves the
 * handle empty, and lookups then give null.
 */
#include "CrypselLibrary.h"

#include <dlfcn.h>

CrypselLibrary::CrypselLibrary() {
    const std::string path = std::string(VELONTRA_PROGRAM_DIR) + "/Crypsel.so";
    handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    // dlerror is read at once, since a later dl call can replace its text.
    if (!handle_)
        error_ = dlerror();
}

void* CrypselLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

QueryCipherFunction CrypselLibrary::queryCipher() const {
    return reinterpret_cast<QueryCipherFunction>(symbol("QueryCipher"));
}

QueryHashFunction CrypselLibrary::queryHash() const {
    return reinterpret_cast<QueryHashFunction>(symbol("QueryHash"));
}

void CrypselLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}
