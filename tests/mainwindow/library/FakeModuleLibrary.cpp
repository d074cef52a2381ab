/*
 * Acts as a loadable module library that keeps its load arguments, the registered callback and the
 * received commands in one shared state, which a test reads through fakeModuleState. Loading and
 * registration overwrite what was stored before, while commands are appended to the journal under
 * its lock.
 */
#include "FakeModuleLibrary.h"

#include <cstring>

namespace {

FakeModuleState& state() {
    static FakeModuleState fake;
    return fake;
}

// The commands whose data is a text.
[[maybe_unused]] bool PassesText(int code) {
    return code == -2032 || code == -2020 || code == -2004 || code == 3;
}

} // namespace

VELONTRA_PLUGIN_EXPORT FakeModuleState* fakeModuleState() {
    return &state();
}

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    state().parent = parent;
    state().moduleName = moduleName ? moduleName : "";
    state().userInfo = userInfo;
    state().initParam = initParam;
    ++state().loads;
    return 4242;
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    state().callback = callback;
    state().context = context;
    return true;
}

#ifndef FAKE_WITHOUT_DEAL
VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    FakeModuleCall call;
    call.code = code;
    call.length = length;
    call.flag = flag;
    call.data = data;
    // A text command with no positive length is read up to its NUL; with one, exactly that many
    // bytes are taken. Other codes are copied only when both code and length are positive, so a
    // command such as -1 keeps its pointer but an empty text.
    if (data != nullptr && PassesText(code))
        call.text = length > 0 ? std::string(static_cast<const char*>(data), length)
                               : std::string(static_cast<const char*>(data));
    else if (data != nullptr && code > 0 && length > 0)
        call.text.assign(static_cast<const char*>(data), length);
    std::lock_guard lock(state().lock);
    state().journal.push_back(std::move(call));
    return true;
}
#endif
