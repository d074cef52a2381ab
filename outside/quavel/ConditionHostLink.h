#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>

#include "ConditionOrderProtocol.h"

class ConditionOrderForm;
class TBizPacker;
struct PluginUserInfo;
struct TROperator;

// The library's side of the condition-order protocol: the host callback it was given,
// the setup records it keeps the addresses of, and one call per host service.
class ConditionHostLink {
public:
    static ConditionHostLink& instance();

    void Register(ConditionHostFunc hostFunc, void* context);
    // Codes 1, 2, 3, 4, 12, 13 and -2032.
    void Setup(int code, const void* data);
    // The codes both libraries treat alike: the setup records, a quote text for the first
    // form and the trade link's state for every form. False for any other code.
    bool HandleCommon(const void* data, int code, int flag,
                      const std::vector<QPointer<ConditionOrderForm>>& forms);
    void SetTradeLinkUp(bool up) { tradeLinkUp_ = up; }
    bool TradeLinkUp() const { return tradeLinkUp_; }

    QString FundAccount() const;
    QString Password() const;
    QString EntrustWay() const;

    void SelectContract(const QString& code) const;         // 0
    void StatusLine(const QString& text, bool error) const; // 1
    void WriteText(const QString& text, int kind) const;    // 2
    void Subscribe(const QString& code) const;              // 3
    void StayOnTop(bool onTop) const;                       // 4
    void ShowConditionPage() const;                         // 5
    void OpenHelp(const QString& topic) const;              // 6
    // 10000 with a packer: asynchronous (flag 0), or synchronous for the client library,
    // whose answer message the host writes into `answer`.
    void SendPacker(TBizPacker& packer, int functionNo, int flag,
                    DllProcessRecord* answer = nullptr) const;
    // 10000 with packed bytes and a non-zero flag: the server library's synchronous
    // request, answered through code 15.
    void SendPacked(const std::string& bytes, int functionNo) const;

private:
    void Call(const void* data, void* output, int code, int flag) const;
    void SendText(int code, const QString& text, int kind) const;

    // Guards the callback: set on the UI thread, read by calls from any thread.
    mutable std::mutex linkLock_;
    ConditionHostFunc hostFunc_ = nullptr;
    void* context_ = nullptr;
    const TROperator* operator_ = nullptr;
    const PluginUserInfo* userInfo_ = nullptr;
    std::string entrustWay_;
    bool tradeLinkUp_ = true;
};
