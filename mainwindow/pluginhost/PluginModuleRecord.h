#pragma once

#include <atomic>
#include <cstdint>

#include "DynamicLibrary.h"
#include "PluginInterface.h"

// One loaded plug-in library: the name it was loaded under (NUL-padded; a name of 32
// characters has no NUL), the library, the window LoadDLLModule returned and the
// entry points. The host reaches it through a shared pointer, so a call in flight
// keeps the library loaded until it returns.
struct PluginModuleRecord {
    char FileName[32] = {};
    DynamicLibrary Library;
    std::uint64_t Window = 0;
    LoadDLLModuleFunc LoadDLLModule = nullptr;
    UnLoadDLLModuleFunc UnLoadDLLModule = nullptr;
    DllModuleDealFunc DllModuleDeal = nullptr;
    RegSendCallFunc RegSendCall = nullptr;

    // Calls into the library from threads other than the UI thread, and the UI
    // thread's calls now on its stack; the unloader waits for the first and defers
    // the library's release while the second is not 0.
    std::atomic<int> OtherThreadCalls{0};
    int UiThreadCalls = 0;
};
