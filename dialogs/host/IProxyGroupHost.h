#pragma once

#include <memory>

#include <QString>

class TBizUnpacker;

// What the agent client list and its add-client dialog use of the main window.
class IProxyGroupHost {
public:
    virtual ~IProxyGroupHost() = default;

    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // The message line: kind 0 error (red), 1 notice (black).
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // The logged-in fund account, trimmed.
    virtual QString LoginFundAccount() const = 0;
    // "代理委托" is the active entrust module.
    virtual bool AgentModeOn() const = 0;
    // The group query 1017, waited for: its return code with `reader` opened on the
    // answer, or -1 (no reader) when the failure is on the message line already.
    virtual int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) = 0;
    // The client check 1058, waited for: true when account and password are right.
    virtual bool CheckProxyClient(const QString& account, const QString& password,
                                  const QString& cipherPassword, const QString& groupNo) = 0;
    virtual void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) = 0;
    virtual void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                                      const QString& remark) = 0;
    virtual void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) = 0;
};
