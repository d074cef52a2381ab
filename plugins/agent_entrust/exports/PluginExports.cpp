#include <climits>
#include <cstring>

#include "AgentLibrary.h"
#include "FileVersionInfo.h"
#include "PluginInterface.h"
#include "TfrmCombinEntrust.h"
#include "WindowMessages.h"
#include "uTranslation.h"

VELONTRA_FILE_VERSION(VELONTRA_VERSION_TEXT);

namespace {

// The host reaches the library only through these exports: its state lives here.
AgentLibrary& Library() {
    static AgentLibrary library;
    return library;
}

} // namespace

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    if (!callback) {
        Library().RegisterSendCall(nullptr);
        return true;
    }
    Library().RegisterSendCall(
        [callback, context](const void* data, std::intptr_t length, int code, int flag) {
            callback(context, const_cast<void*>(data), length, code, flag);
        });
    return true;
}

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    AgentLibrary& library = Library();
    if (!moduleName || std::strcmp(moduleName, kModuleCombineEntrust) != 0 || library.Window())
        return 0;
    // The library stays mapped between loads, its translation state with it: a program
    // started again in another language must find that language here, not the first one.
    LoadLanguageLibrary();
    auto* window = new TfrmCombinEntrust(library);
    try {
        window->SetHostRecords(userInfo, initParam);
        window->InitPlugin();
        library.AttachWindow(window);
        window->SetParentPanel(parent);
        window->show();
        return WindowMessages::handleOf(window);
    } catch (const AgentSetupError& error) {
        // The host sees no window; the folder that could not be made is named on its line.
        library.DetachWindow();
        window->ShowHostMessage(0, error.what());
        window->FreePlugin();
        delete window;
        return 0;
    } catch (...) {
        library.DetachWindow();
        window->FreePlugin();
        delete window;
        return 0;
    }
}

VELONTRA_PLUGIN_EXPORT std::int32_t UnLoadDLLModule() {
    try {
        // Detached first: from here on the host's threads find no window to queue to.
        if (IAgentWindow* window = Library().DetachWindow()) {
            window->FreePlugin();
            delete window;
        }
        FreeLanguageLibrary();
    } catch (...) {
        // Unloading never reports a failure.
    }
    return 0;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    // A length the queues cannot hold is no payload of the host's.
    if (length < 0 || length > INT_MAX)
        return true;
    return Library().Deal(data, static_cast<int>(length), code, static_cast<int>(flag));
}
