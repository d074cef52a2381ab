/*
 * Passes traffic between the host program and the condition-order forms. Inbound, HandleCommon
 * stores setup data through Setup and hands quote texts and link changes to the forms; outbound,
 * the service methods shape their arguments and end in Call, which invokes the registered
 * callback. One shared instance holds the callback and the setup data, and a service call has no
 * effect until Register has supplied a callback.
 */
#include "ConditionHostLink.h"

#include <cstring>

#include "BizPacket.h"
#include "ConditionOrderForm.h"
#include "GbkText.h"
#include "PluginUserInfo.h"
#include "StandIn.h"
#include "TROperator.h"

using StandIn::FieldText;

ConditionHostLink& ConditionHostLink::instance() {
    static ConditionHostLink link;
    return link;
}

void ConditionHostLink::Register(ConditionHostFunc hostFunc, void* context) {
    std::lock_guard lock(linkLock_);
    hostFunc_ = hostFunc;
    context_ = context;
}

void ConditionHostLink::Setup(int code, const void* data) {
    std::lock_guard lock(linkLock_);
    // This code brings bare text, not a DllProcessRecord, so it is handled before the cast below.
    // At most 16 bytes are copied, and null clears the stored value.
    if (code == ConditionCode::EntrustWay) {
        entrustWay_ = data ? std::string(static_cast<const char*>(data),
                                         strnlen(static_cast<const char*>(data), 16))
                           : std::string();
        return;
    }
    // Only the address inside the record is kept, so the host's structure must stay valid while
    // this link may read it. A null or short record leaves the earlier pointer in place.
    const auto* record = static_cast<const DllProcessRecord*>(data);
    if (record == nullptr)
        return;
    // A record shorter than what it should hold is not used.
    if (code == ConditionCode::SetOperator && record->length >= int(sizeof(TROperator)))
        operator_ = static_cast<const TROperator*>(record->data);
    else if (code == ConditionCode::SetUserInfo && record->length >= int(sizeof(PluginUserInfo)))
        userInfo_ = static_cast<const PluginUserInfo*>(record->data);
}

QString ConditionHostLink::FundAccount() const {
    std::lock_guard lock(linkLock_);
    return userInfo_ ? FieldText(userInfo_->fundAccount, sizeof userInfo_->fundAccount) : QString();
}

QString ConditionHostLink::Password() const {
    std::lock_guard lock(linkLock_);
    return userInfo_ ? FieldText(userInfo_->password, sizeof userInfo_->password) : QString();
}

QString ConditionHostLink::EntrustWay() const {
    std::lock_guard lock(linkLock_);
    return QString::fromStdString(entrustWay_);
}

void ConditionHostLink::Call(const void* data, void* output, int code, int flag) const {
    ConditionHostFunc hostFunc = nullptr;
    void* context = nullptr;
    {
        // The pair is copied and the lock dropped before calling out: a host that calls Setup back
        // on the same thread would otherwise deadlock on this non-recursive mutex.
        std::lock_guard lock(linkLock_);
        hostFunc = hostFunc_;
        context = context_;
    }
    if (hostFunc != nullptr)
        hostFunc(context, data, output, code, flag);
}

void ConditionHostLink::SendText(int code, const QString& text, int kind) const {
    // Must outlive the call, because the record only points at these bytes. The length counts GBK
    // bytes, so 买入 is sent as 4, not 2.
    const QByteArray gbk = GbkText::fromQString(text);
    const HostTextRecord record{gbk.constData(), static_cast<std::int32_t>(gbk.size()), kind};
    Call(&record, nullptr, code, 0);
}

void ConditionHostLink::SelectContract(const QString& code) const {
    const QByteArray gbk = GbkText::fromQString(code);
    Call(gbk.constData(), nullptr, HostCode::SelectContract, 0);
}

void ConditionHostLink::StatusLine(const QString& text, bool error) const {
    SendText(HostCode::StatusLine, text, error ? 1 : 0);
}

void ConditionHostLink::WriteText(const QString& text, int kind) const {
    SendText(HostCode::WriteText, text, kind);
}

void ConditionHostLink::Subscribe(const QString& code) const {
    SendText(HostCode::Subscribe, code, 0);
}

void ConditionHostLink::StayOnTop(bool onTop) const {
    // The pointer carries the value 1 or 0 itself and is not an address to read.
    Call(reinterpret_cast<const void*>(std::intptr_t(onTop ? 1 : 0)), nullptr, HostCode::StayOnTop,
         0);
}

void ConditionHostLink::ShowConditionPage() const {
    Call(nullptr, nullptr, HostCode::ShowConditionPage, 0);
}

void ConditionHostLink::OpenHelp(const QString& topic) const {
    const QByteArray gbk = GbkText::fromQString(topic);
    Call(gbk.constData(), nullptr, HostCode::OpenHelp, 0);
}

void ConditionHostLink::SendPacker(TBizPacker& packer, int functionNo, int flag,
                                   DllProcessRecord* answer) const {
    // The record holds the address of this local pointer, not of the packer, so its length is a
    // pointer's size. The host likewise gets the address of slot, which holds null when no answer
    // is wanted.
    TBizPacker* variable = &packer;
    const HostRequestRecord record{&variable, sizeof variable, functionNo};
    DllProcessRecord* slot = answer;
    Call(&record, &slot, HostCode::Request, flag);
}

void ConditionHostLink::SendPacked(const std::string& bytes, int functionNo) const {
    const HostRequestRecord record{bytes.data(), static_cast<std::int32_t>(bytes.size()),
                                   functionNo};
    Call(&record, nullptr, HostCode::Request, 1);
}

bool ConditionHostLink::HandleCommon(const void* data, int code, int flag,
                                     const std::vector<QPointer<ConditionOrderForm>>& forms) {
    switch (code) {
    case ConditionCode::SetOperator:
    case ConditionCode::SetUserInfo:
    case ConditionCode::EntrustWay:
        Setup(code, data);
        return true;
    case ConditionCode::QuoteText: {
        // The task captures its own copy of the text, and tests the form again when it runs
        // because the form may be gone by then.
        const QString text = StandIn::TextOf(data, 512);
        if (!text.isEmpty() && !forms.empty())
            StandIn::RunOnUi(forms.front(), [forms, text] {
                if (forms.front())
                    forms.front()->FillFromQuoteText(text);
            });
        return true;
    }
    case ConditionCode::TradeLink: {
        // Flag 0 means connected and any other value disconnected. The state is stored even when
        // no form is open.
        const bool up = flag == 0;
        SetTradeLinkUp(up);
        if (!forms.empty())
            StandIn::RunOnUi(forms.front(), [forms, up] {
                for (const QPointer<ConditionOrderForm>& form : forms)
                    if (form)
                        form->SetLinkState(up);
            });
        return true;
    }
    default:
        return false;
    }
}
