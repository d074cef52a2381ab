#pragma once

#include <functional>

#include "IProxyClientHost.h"

class ICommHost;

// The agent client list's view of the main window: the trade link object, the login
// record and the message line of the main window's communication side.
class MainProxyClientHost final : public IProxyClientHost {
public:
    MainProxyClientHost(ICommHost& comm, std::function<bool()> agentModeOn)
        : comm_(comm), agentModeOn_(std::move(agentModeOn)) {}

    bool TradeLinkUp() const override;
    std::string LoginAccount() const override;
    bool AgentModeOn() const override { return agentModeOn_ && agentModeOn_(); }
    void ShowReturnMessage(int kind, const QString& text) override;
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) override;
    bool CheckProxyClient(const std::string& account, const std::string& password,
                          const std::string& cipherPassword, const std::string& groupNo) override;
    void SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                       int action) override;
    void AddProxyGroupAccount(const std::string& groupNo, const std::string& account,
                              const std::string& remark) override;
    void DeleteProxyGroupAccount(const std::string& groupNo, const std::string& account) override;

private:
    ICommHost& comm_;
    std::function<bool()> agentModeOn_;
};
