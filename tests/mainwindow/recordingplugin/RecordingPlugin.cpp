/*
 * Records the plug-in calls it receives, and the window messages sent to its own widget, in one
 * log in arrival order. Loading creates that widget under the host's parent and returns its
 * handle, so later messages to the handle land in the same log as the exported calls. A test
 * collects the log with TakeRecordedCalls.
 */
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <QWidget>

#include "PluginInterface.h"
#include "RecordingPluginLog.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

std::mutex logLock; // guards the log
RecordingPluginLog recorded;
QWidget* window = nullptr;

void Add(RecordingPluginLog::Call call) {
    std::lock_guard guard(logLock);
    recorded.calls.push_back(std::move(call));
}

} // namespace

// Hands over the entries and starts afresh, so a second take returns only what came after the
// first.
VELONTRA_PLUGIN_EXPORT void TakeRecordedCalls(RecordingPluginLog* into) {
    std::lock_guard guard(logLock);
    *into = std::move(recorded);
    // A moved-from log has no specified content, so it is reset explicitly.
    recorded = {};
}

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    RecordingPluginLog::Call call{"LoadDLLModule", moduleName, 0, 0};
    call.userInfo = userInfo;
    call.initParam = initParam;
    Add(call);
    window = new QWidget(parent);
    WindowMessages::setReceiver(window, [](WindowMessageEvent& message) {
        RecordingPluginLog::Call posted{"message", std::to_string(message.message()), 0, 0};
        posted.wParam = message.wParam();
        posted.lParam = message.lParam();
        Add(posted);
        return true;
    });
    return WindowMessages::handleOf(window);
}

VELONTRA_PLUGIN_EXPORT std::int32_t UnLoadDLLModule() {
    Add({"UnLoadDLLModule", {}, 0, 0});
    delete window;
    window = nullptr;
    return 0;
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc, void* context) {
    RecordingPluginLog::Call call{"RegSendCall", {}, 0, 0};
    call.context = context;
    Add(call);
    return true;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    // A positive length is taken as it is; otherwise the text ends at the first NUL or after 64
    // bytes, whichever comes first.
    std::string text;
    if (data != nullptr)
        text.assign(static_cast<const char*>(data),
                    length > 0 ? static_cast<std::size_t>(length)
                               : strnlen(static_cast<const char*>(data), 64));
    // Add has released the lock before the delay below, so a slow call does not hold up recording
    // on other threads.
    Add({"DllModuleDeal", text, code, flag});
    // A call from the link thread takes a moment, as a queue copy does.
    if (code == 1055)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return true;
}
