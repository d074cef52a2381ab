#pragma once

#include <QString>
#include <memory>
#include <string>

class TBizUnpacker;

// What the agent client list and its add window need of the main window: the trade
// link, the logged-in account and the five requests of the agent client list.
class IProxyClientHost {
public:
    virtual ~IProxyClientHost() = default;

    virtual bool TradeLinkUp() const = 0;
    // The logged-in fund account, trimmed.
    virtual std::string LoginAccount() const = 0;
    // The agent entrust window is the active entrust module.
    virtual bool AgentModeOn() const = 0;
    // Message line: kind 0 error, 1 success.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;

    // The synchronous group query 1017: its return code with `reader` opened on the
    // answer, or -1 when it was refused or shown as failed already.
    virtual int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) = 0;
    // The synchronous client check 1058: true when the account and password are right.
    virtual bool CheckProxyClient(const std::string& account, const std::string& password,
                                  const std::string& cipherPassword,
                                  const std::string& groupNo) = 0;
    virtual void SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                               int action) = 0;
    virtual void AddProxyGroupAccount(const std::string& groupNo, const std::string& account,
                                      const std::string& remark) = 0;
    virtual void DeleteProxyGroupAccount(const std::string& groupNo,
                                         const std::string& account) = 0;
};
