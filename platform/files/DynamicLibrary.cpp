/*
 * Owns at most one dlopen handle and closes it on unload, on a new load, on move assignment and on
 * destruction. load checks the path itself before it asks the loader, and symbol looks names up in
 * the handle; failures leave their text in error_. Addresses from symbol must not be used once the
 * library is unloaded.
 */
#include "DynamicLibrary.h"

#include <utility>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

DynamicLibrary::~DynamicLibrary() {
    unload();
}

// The source gives up its handle, or both destructors would close it.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool DynamicLibrary::load(const QString& fullPath) {
    unload();
    error_.clear();
    path_ = fullPath;
    if (!QDir::isAbsolutePath(fullPath)) {
        error_ = QStringLiteral("not a full path: %1").arg(fullPath);
        return false;
    }
    if (!QFileInfo(fullPath).isFile()) {
        error_ = QStringLiteral("file not found: %1").arg(fullPath);
        return false;
    }
    // Clears any older error, so the text read below belongs to this call.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here and not at their first call.
    handle_ = dlopen(QFile::encodeName(fullPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = QString::fromLocal8Bit(reason != nullptr ? reason : "dlopen failed");
        return false;
    }
    return true;
}

void DynamicLibrary::unload() {
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::symbol(const char* name) {
    if (handle_ == nullptr || name == nullptr) {
        error_ = QStringLiteral("library not loaded");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        const char* reason = dlerror();
        error_ = QString::fromLocal8Bit(reason != nullptr ? reason : "export not found");
    }
    return address;
}
