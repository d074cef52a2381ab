/*
 * Counts the calls running in a loaded library so that its code is not unloaded under them. Enter
 * and Leave bracket a call, keeping a count shared by the threads and a stack private to each
 * thread. Unbind reads the stack to tell a call it was asked from, which it cannot wait for, from
 * calls on other threads, which it can. The mutex is not held while the call itself runs, so the
 * call may look up exports.
 */
#include "LibraryBinding.h"

#include <algorithm>
#include <vector>

#include <QFileInfo>

namespace {

// The bindings the current thread is calling into, innermost last.
thread_local std::vector<const LibraryBinding*> callsOfThisThread;

} // namespace

LibraryBinding::~LibraryBinding() {
    Unbind();
}

LibraryBinding::Result LibraryBinding::Bind(const QString& fullPath,
                                            std::initializer_list<const char*> exports) {
    Unbind();
    std::unique_lock lock(bindingLock_);
    // An unbind asked inside a call that has not returned yet keeps the old library.
    callsDone_.wait(lock, [&] { return activeCalls_ == 0; });
    UnloadLocked();
    error_.clear();
    missingExport_.clear();
    if (!QFileInfo(fullPath).isFile()) {
        error_ = QStringLiteral("file not found: %1").arg(fullPath);
        return Result::FileMissing;
    }
    if (!library_.load(fullPath)) {
        error_ = library_.errorText();
        return Result::LoadFailed;
    }
    for (const char* name : exports) {
        void* address = library_.symbol(name);
        if (address == nullptr) {
            missingExport_ = QString::fromLatin1(name);
            error_ = QStringLiteral("export %1 missing in %2").arg(missingExport_, fullPath);
            // Also drops the addresses stored for the exports found before this one.
            UnloadLocked();
            return Result::ExportMissing;
        }
        exports_[name] = address;
    }
    // Set only once every export is resolved, since Enter admits calls on this flag alone.
    bound_ = true;
    return Result::Bound;
}

QString LibraryBinding::ErrorText() const {
    std::lock_guard lock(bindingLock_);
    return error_;
}

QString LibraryBinding::MissingExport() const {
    std::lock_guard lock(bindingLock_);
    return missingExport_;
}

bool LibraryBinding::IsBound() const {
    std::lock_guard lock(bindingLock_);
    return bound_;
}

bool LibraryBinding::IsLoaded() const {
    std::lock_guard lock(bindingLock_);
    return library_.isLoaded();
}

void* LibraryBinding::ExportAddress(const char* name) const {
    std::lock_guard lock(bindingLock_);
    const auto found = exports_.find(name);
    return found == exports_.end() ? nullptr : found->second;
}

bool LibraryBinding::Enter() {
    {
        // The check and the count share one lock, so an unbind cannot slip in between them and
        // unload the library.
        std::lock_guard lock(bindingLock_);
        if (!bound_)
            return false;
        ++activeCalls_;
    }
    callsOfThisThread.push_back(this);
    return true;
}

void LibraryBinding::Leave() {
    const auto mine = std::find(callsOfThisThread.rbegin(), callsOfThisThread.rend(), this);
    // A reverse iterator's base() is one element further on, hence the step: with A, B, A on the
    // stack, A's Leave removes the last A.
    if (mine != callsOfThisThread.rend())
        callsOfThisThread.erase(std::next(mine).base());
    std::lock_guard lock(bindingLock_);
    if (--activeCalls_ > 0)
        return;
    if (dropPending_) {
        dropPending_ = false;
        UnloadLocked();
    }
    callsDone_.notify_all();
}

bool LibraryBinding::InsideCallOnThisThread() const {
    return std::find(callsOfThisThread.begin(), callsOfThisThread.end(), this) !=
           callsOfThisThread.end();
}

void LibraryBinding::Unbind() {
    std::unique_lock lock(bindingLock_);
    // Cleared before the wait, so that Enter turns new calls away while the running ones finish.
    bound_ = false;
    if (!library_.isLoaded())
        return;
    // Waiting here would be waiting for the caller's own call to return; the Leave that brings the
    // count to zero unloads instead.
    if (InsideCallOnThisThread()) {
        dropPending_ = true;
        return;
    }
    callsDone_.wait(lock, [&] { return activeCalls_ == 0; });
    UnloadLocked();
}

// The caller holds bindingLock_, which is not recursive. The addresses point into the library and
// go with it.
void LibraryBinding::UnloadLocked() {
    exports_.clear();
    library_.unload();
}
