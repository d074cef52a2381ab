#pragma once

#include <memory>
#include <string>

#include "Crypsel.h"

// Crypsel.so loaded by its full path in the program folder, as the outside
// communication component loads it, and unloaded when this goes.
class CrypselLibrary {
public:
    CrypselLibrary();

    bool isLoaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    void* symbol(const char* name) const;

    QueryCipherFunction queryCipher() const;
    QueryHashFunction queryHash() const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
    std::string error_;
};
