#pragma once

#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "PluginInterface.h"

struct PluginUserInfo;
struct TDLLInitParam;

// The library's side of the module protocol: the host callback it was given, the two
// records LoadDLLModule handed over (kept by address) and one call per host service.
class ModuleHostLink {
public:
    static ModuleHostLink& instance();

    void Register(SendCallFunc callback, void* context);
    void SetRecords(PluginUserInfo* userInfo, TDLLInitParam* initParam);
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
};
