#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QString>

#include "DynamicLibrary.h"
#include "PluginHostRoles.h"
#include "PluginModuleRecord.h"

class QWidget;
struct PluginUserInfo;
struct TDLLInitParam;

// The host of the order-entry plug-ins: loads a library by its full path in the
// program folder, hands it the host's records and callback, forwards host commands,
// answers and pushes to the first loaded module, serves the library's SendCall and
// unloads it. At most one module is listed (every opener unloads all first).
//
// Loading, unloading and the services run on the UI thread. Forwarding may come from
// any thread: it never races with an unload, which takes the module off the list
// first, waits for calls from other threads to return, and releases the library only
// when no call of the UI thread is inside it.
class PluginHost {
public:
    static constexpr const char* kClearAll = "ClearAllMoudle";

    PluginHost(const PluginHostRoles& services, PluginUserInfo& userInfo, TDLLInitParam& initParam);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    bool LoadPluginModule(const QString& fileName, const QString& moduleName, QWidget* parent);
    // A file name, or kClearAll for every module.
    void UnloadPluginModules(const QString& fileName);
    bool IsPluginLoaded(const QString& fileName) const;
    bool HasModule() const;
    // The first module's window, 0 for none.
    std::uint64_t ModuleWindow() const;

    // A host command or an answer to the first module; nothing when none is listed.
    // Any thread.
    void SendCommand(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag);
    void ForwardLevelPrice(const void* data, int length);
    // Kind 2 order status (flag 0), kind 3 fill (flag 1); other kinds send nothing.
    void ForwardPush(const void* data, int length, int kind);
    void FormResize();

    // The callback registered with every module.
    static void SendCall(void* context, void* data, std::intptr_t length, std::int32_t code,
                         std::intptr_t flag);
    void PluginCallback(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag);

    // Libraries whose records service -2019 dropped; start-up step 100 frees them.
    void FreeKeptLibraries();
    int KeptLibraryCount() const { return static_cast<int>(keptLibraries_.size()); }

private:
    using Module = std::shared_ptr<PluginModuleRecord>;

    Module FirstModule() const;
    static QString NameOf(const PluginModuleRecord& module);
    // Off the list, wait for other threads' calls, UnLoadDLLModule, release.
    void Unload(const Module& module, bool keepLibrary);
    void Deal(const Module& module, void* data, std::intptr_t length, std::int32_t code,
              std::intptr_t flag);

    PluginHostRoles services_;
    PluginUserInfo& userInfo_;
    TDLLInitParam& initParam_;

    mutable std::mutex modulesLock_; // guards modules_ and the modules' other-thread counts
    std::condition_variable callsReturned_;
    std::vector<Module> modules_;
    std::vector<DynamicLibrary> keptLibraries_;
    // Depth of the modules' SendCall calls now on the UI thread's stack: a module is
    // not released under its own call.
    int callbackDepth_ = 0;
    QString lastExchange_; // -2022's answer while the trade link is down
    // What the next request is for, as the plug-in said just before it.
    std::mutex nextPurposeLock_; // guards nextPurpose_
    std::string nextPurpose_;
};
