#pragma once

#include <condition_variable>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <QString>

#include "DynamicLibrary.h"

// An outside library bound by its full path together with the exports its protocol
// needs. A library that lacks any of them is not bound, so nothing ever calls a missing
// export. Calls into the library go through Call(), which keeps it loaded until the call
// returns: Unbind() waits for calls on other threads, and an unbind asked from inside a
// call into the same library (the library asks to be dropped) unloads it only once the
// outermost call has returned.
class LibraryBinding {
public:
    enum class Result { Bound, FileMissing, LoadFailed, ExportMissing };

    LibraryBinding() = default;
    ~LibraryBinding();
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    // Unbinds what was bound before. On any failure nothing stays loaded.
    Result Bind(const QString& fullPath, std::initializer_list<const char*> exports);
    // Why the last Bind failed; the missing export's name for ExportMissing.
    QString ErrorText() const;
    QString MissingExport() const;

    bool IsBound() const;
    // True while the library is loaded, also between an unbind asked inside a call and
    // the return of that call.
    bool IsLoaded() const;

    // The address of an export named in Bind; nullptr for any other name.
    template <class Function> Function Export(const char* name) const {
        return reinterpret_cast<Function>(ExportAddress(name));
    }

    // Runs `call` while the library is bound; false (and no call) otherwise.
    template <class Call> bool Invoke(Call&& call) {
        if (!Enter())
            return false;
        struct Leaving {
            LibraryBinding& binding;
            ~Leaving() { binding.Leave(); }
        } leaving{*this};
        std::forward<Call>(call)();
        return true;
    }

    void Unbind();

private:
    void* ExportAddress(const char* name) const;
    bool Enter();
    void Leave();
    bool InsideCallOnThisThread() const;
    void UnloadLocked();

    // Guards everything below and the library itself.
    mutable std::mutex bindingLock_;
    std::condition_variable callsDone_;
    DynamicLibrary library_;
    std::map<std::string, void*> exports_;
    bool bound_ = false;
    bool dropPending_ = false;
    int activeCalls_ = 0;
    QString error_;
    QString missingExport_;
};
