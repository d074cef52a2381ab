#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <QPointer>
#include <QString>

#include "PluginInterface.h"
#include "StandIn.h"

struct PluginUserInfo;
struct TDLLInitParam;

// The library's side of the module protocol: the host callback it was given, the two
// records LoadDLLModule handed over (kept by address) and one call per host service.
class ModuleHostLink {
public:
    static ModuleHostLink& instance();

    void Register(SendCallFunc callback, void* context);
    void SetRecords(PluginUserInfo* userInfo, TDLLInitParam* initParam);
    // LoadDLLModule of a stand-in: the window `make` builds, docked in `parent` and kept
    // in `window`, only for the library's own module name and only once; its handle, or
    // 0. The two records are kept by address.
    std::uint64_t LoadWindow(QWidget* parent, const char* moduleName, const char* ownName,
                             PluginUserInfo* userInfo, TDLLInitParam* initParam,
                             QPointer<QWidget>& window,
                             const std::function<QWidget*(QWidget*)>& make);
    PluginUserInfo* UserInfo() const { return userInfo_; }
    TDLLInitParam* InitParam() const { return initParam_; }
    void SetEntrustWay(const void* text);

    QString FundAccount() const;
    QString Password() const;
    QString EntrustWay() const;

    void Call(void* data, std::intptr_t length, int code, std::intptr_t flag) const;
    // A host service with a GBK text and its length.
    void SendText(int code, const QString& text, std::intptr_t flag = 0) const;
    // A packed request of `functionNo`; flag 1 asynchronous, 0 synchronous.
    void Request(int functionNo, const std::string& packet, int flag) const;

private:
    // Guards the callback: set on the UI thread, read by calls from any thread.
    mutable std::mutex linkLock_;
    SendCallFunc callback_ = nullptr;
    void* context_ = nullptr;
    PluginUserInfo* userInfo_ = nullptr;
    TDLLInitParam* initParam_ = nullptr;
    std::string entrustWay_;
    // Declared last: the windows go before the link when the library is unloaded.
    StandIn::FormKeeper keeper_;
};
