/*
 * Keeps what the host handed over and turns the library's requests into calls of the host's
 * callback. SendText and Request prepare a buffer and go through Call, which does nothing until
 * Register has supplied a callback.
 */
#include "ModuleHostLink.h"

#include <cstring>

#include "GbkText.h"
#include "PluginUserInfo.h"
#include "StandIn.h"

using StandIn::FieldText;

ModuleHostLink& ModuleHostLink::instance() {
    static ModuleHostLink link;
    return link;
}

void ModuleHostLink::Register(SendCallFunc callback, void* context) {
    std::lock_guard lock(linkLock_);
    callback_ = callback;
    context_ = context;
}

void ModuleHostLink::SetRecords(PluginUserInfo* userInfo, TDLLInitParam* initParam) {
    std::lock_guard lock(linkLock_);
    userInfo_ = userInfo;
    initParam_ = initParam;
}

// Reads at most 16 bytes, so the text needs no terminating zero; null clears the stored value.
void ModuleHostLink::SetEntrustWay(const void* text) {
    std::lock_guard lock(linkLock_);
    const auto* way = static_cast<const char*>(text);
    entrustWay_ = way ? std::string(way, strnlen(way, 16)) : std::string();
}

std::uint64_t ModuleHostLink::LoadWindow(QWidget* parent, const char* moduleName,
                                         const char* ownName, PluginUserInfo* userInfo,
                                         TDLLInitParam* initParam, QPointer<QWidget>& window,
                                         const std::function<QWidget*(QWidget*)>& make) {
    if (moduleName == nullptr || std::strcmp(moduleName, ownName) != 0 || window)
        return 0;
    // Stored before the window is built, so that make can already read the account and password.
    SetRecords(userInfo, initParam);
    window = make(parent);
    StandIn::DockInto(parent, window);
    keeper_.Keep(window);
    return static_cast<std::uint64_t>(StandIn::HandleOf(window));
}

// Reads the host's record anew at each call, so a value changed there is seen at once.
QString ModuleHostLink::FundAccount() const {
    std::lock_guard lock(linkLock_);
    return userInfo_ ? FieldText(userInfo_->fundAccount, sizeof userInfo_->fundAccount) : QString();
}

QString ModuleHostLink::Password() const {
    std::lock_guard lock(linkLock_);
    return userInfo_ ? FieldText(userInfo_->password, sizeof userInfo_->password) : QString();
}

QString ModuleHostLink::EntrustWay() const {
    std::lock_guard lock(linkLock_);
    return QString::fromStdString(entrustWay_);
}

void ModuleHostLink::Call(void* data, std::intptr_t length, int code, std::intptr_t flag) const {
    SendCallFunc callback = nullptr;
    void* context = nullptr;
    {
        // The lock covers only the copying. The mutex is not recursive, so a callback that came
        // back into this object would deadlock if it were still held.
        std::lock_guard lock(linkLock_);
        callback = callback_;
        context = context_;
    }
    if (callback != nullptr)
        callback(context, data, length, code, flag);
}

void ModuleHostLink::SendText(int code, const QString& text, std::intptr_t flag) const {
    QByteArray gbk = GbkText::fromQString(text);
    Call(gbk.data(), gbk.size(), code, flag);
}

void ModuleHostLink::Request(int functionNo, const std::string& packet, int flag) const {
    // Call wants a writable pointer, so the host gets a copy and the caller's packet stays
    // unchanged.
    std::string copy = packet;
    Call(copy.data(), static_cast<std::intptr_t>(copy.size()), functionNo, flag);
}
