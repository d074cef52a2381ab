#pragma once

#include <cstdint>

class QWidget;
struct PluginUserInfo;
struct TDLLInitParam;

// The plug-in interface between the program and the libraries it loads into its
// windows: the entrust plug-ins (all four exports), the libraries of the module
// protocol and the unified-access library (all but UnLoadDLLModule).
//
// Calls use the C calling convention of the platform (the System V ABI here) with C
// names, so a library is bound by the export names below. Host and libraries share
// one Qt and one platform layer at run time, so live objects (the parent widget, the
// host's lists) cross the boundary as they are.
//
// The system passed some addresses and window handles in 32-bit integers. On this
// 64-bit build every such slot is pointer-sized: the window handle that
// LoadDLLModule returns, and `length` and `flag` of both callbacks (host service
// -2028 passes a record's address in `length`, a module library passes a window
// handle in `flag`). For every other code both hold a 32-bit value.

// The host's callback that a library registers through RegSendCall and calls for
// every request and host service; `context` is the value registered with it.
extern "C" {
typedef void (*SendCallFunc)(void* context, void* data, std::intptr_t length, std::int32_t code,
                             std::intptr_t flag);

// Creates the library's window for its module name inside `parent` and returns its
// window handle (the platform layer's WindowHandle), 0 for none.
typedef std::uint64_t (*LoadDLLModuleFunc)(QWidget* parent, const char* moduleName,
                                           PluginUserInfo* userInfo, TDLLInitParam* initParam);
// Stops the library's threads and frees its window; 0.
typedef std::int32_t (*UnLoadDLLModuleFunc)();
typedef bool (*RegSendCallFunc)(SendCallFunc callback, void* context);
// Host commands (PluginHostCodes.h) and answers of the library's own requests
// (code = function number, flag = return code). `data` is valid only during the call.
typedef bool (*DllModuleDealFunc)(void* data, std::intptr_t length, std::int32_t code,
                                  std::intptr_t flag);
}

// A library defines its exports with this in front.
#define VELONTRA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

inline constexpr const char* kLoadDLLModuleExport = "LoadDLLModule";
inline constexpr const char* kUnLoadDLLModuleExport = "UnLoadDLLModule";
inline constexpr const char* kRegSendCallExport = "RegSendCall";
inline constexpr const char* kDllModuleDealExport = "DllModuleDeal";

// Module names a library creates its window for.
inline constexpr const char* kModuleCommEntrust = "CommEntrust";
inline constexpr const char* kModuleCombineEntrust = "CombineEntrust";
inline constexpr const char* kModuleUnionAccessLogin = "UnionAccessLogin";

// Posted to the window LoadDLLModule returned: wParam and lParam are the addresses of
// the host's variables holding the shortcut-contract list and the quick-mode list
// (QStringList, 36 entries each), valid while the host runs.
inline constexpr unsigned MsgPluginShortcutLists = 9999;
