#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include <QWidget>

#include "FileVersionInfo.h"
#include "GbkText.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "TfrmCommTrade.h"
#include "UiThread.h"
#include "WindowMessages.h"
#include "uTranslation.h"

VELONTRA_FILE_VERSION(VELONTRA_VERSION_TEXT);

namespace {

// Guards `window` against the host's link thread, which queues answers and sets the
// trade-link flag while the UI thread may be unloading.
std::mutex windowLock;
TfrmCommTrade* window = nullptr;

// A text from the host: its length when given, else up to its NUL; never read past
// the bound.
constexpr std::size_t kTextBound = 4096;

QString TextOf(const void* data, std::intptr_t length) {
    if (data == nullptr || length < 0)
        return {};
    const auto* bytes = static_cast<const char*>(data);
    const std::size_t limit =
        length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), kTextBound)
                   : kTextBound;
    return GbkText::toQString(std::string_view(bytes, strnlen(bytes, limit)));
}

// The window, for the commands that only the UI thread sends.
TfrmCommTrade* UiWindow() {
    return UiThread::isCurrent() ? window : nullptr;
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    try {
        if (moduleName == nullptr ||
            std::string_view(moduleName, strnlen(moduleName, 64)) != kModuleCommEntrust)
            return 0;
        if (!UiThread::isCurrent() || window != nullptr)
            return 0;
        // The library stays mapped between loads, its translation state with it: a program
        // started again in another language must find that language here, not the first one.
        LoadLanguageLibrary();
        auto* form = new TfrmCommTrade(parent);
        form->SetRecords(userInfo, initParam);
        form->InitPlugin();
        form->SetParentControl(parent);
        form->setWindowFlags(parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint);
        form->FitToParent();
        {
            std::lock_guard guard(windowLock);
            window = form;
        }
        form->show();
        form->raise();
        return WindowMessages::handleOf(form);
    } catch (...) {
        return 0;
    }
}

VELONTRA_PLUGIN_EXPORT std::int32_t UnLoadDLLModule() {
    try {
        TfrmCommTrade* form = nullptr;
        {
            // Detached first: from here on no answer is queued to its thread.
            std::lock_guard guard(windowLock);
            form = window;
            window = nullptr;
        }
        if (form != nullptr) {
            form->FreePlugin();
            delete form;
        }
        FreeLanguageLibrary();
    } catch (...) {
        // Unloading never reports.
    }
    return 0;
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    PluginChannel::Register(callback, context);
    return true;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    try {
        switch (code) {
        case PluginCommand::OrderChannel:
            PluginChannel::SetOrderChannel(TextOf(data, length));
            break;
        case PluginCommand::FillParkedOrder:
            if (TfrmCommTrade* form = UiWindow())
                form->FillFromParkedOrder(TextOf(data, length));
            break;
        case PluginCommand::TradeLinkState: {
            std::lock_guard guard(windowLock);
            if (window != nullptr)
                window->SetTradeLinkDown(flag == 0);
            break;
        }
        case PluginCommand::FillPosition:
            if (TfrmCommTrade* form = UiWindow())
                form->FillFromPosition(TextOf(data, length));
            break;
        case PluginCommand::FillQuote:
            if (TfrmCommTrade* form = UiWindow())
                form->FillFromQuote(TextOf(data, length));
            break;
        case PluginCommand::ReloadSettings:
            if (TfrmCommTrade* form = UiWindow())
                form->ReloadSettings();
            break;
        case PluginCommand::ClearOrRefresh:
            if (TfrmCommTrade* form = UiWindow())
                form->ClearEntry();
            break;
        case PluginCommand::FitParent:
            if (TfrmCommTrade* form = UiWindow())
                form->FitToParent();
            break;
        default: {
            if (data == nullptr || length < 0 || length > INT32_MAX)
                break;
            std::lock_guard guard(windowLock);
            if (window != nullptr && window->AnswerThread() != nullptr)
                window->AnswerThread()->EnqueueAnswer(data, static_cast<int>(length), code,
                                                      static_cast<int>(flag));
            break;
        }
        }
    } catch (...) {
        // A failing command never leaves the library.
    }
    return true;
}
