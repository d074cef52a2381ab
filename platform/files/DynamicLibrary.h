#pragma once

#include <QString>

// A shared library loaded by its full path (never by bare name, so no search path can
// put another file in its place), unloaded when the object goes.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Unloads what was loaded before. False, with errorText(), for a relative path, a
    // missing file or a library that does not load.
    bool load(const QString& fullPath);
    void unload();

    bool isLoaded() const { return handle_ != nullptr; }
    QString path() const { return path_; }
    QString errorText() const { return error_; }

    // The export's address, nullptr (with errorText()) when it is missing.
    void* symbol(const char* name);
    template <class Function> Function function(const char* name) {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    void* handle_ = nullptr;
    QString path_;
    QString error_;
};
